// Downloads by HTTP GET on a thread of the downloader's own, with its own connection: the
// program's update and other files the service offers. The caller waits in the program's
// wait (windows stay painted); a progress hook reports at most about once a second with the
// speed and the percentage. The file is written under a temporary name and renamed once
// complete, never executable; nothing downloaded is ever run here.
// An update is taken only through `PobierzSprawdzony`: over https, with the SHA-256 the
// service gave, a mismatch removing the file.
// Threads: a downloader belongs to the thread that made it. The progress hook runs on the
// main thread when the caller is the main thread (it is then waiting and serves the call),
// otherwise on the download thread.
#pragma once

#include "core/ext_Czekanie.h"
#include "net/net.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace lurax {

class TFileDownloader {
public:
    TFileDownloader();
    ~TFileDownloader();  // stops a download under way and ends the thread
    TFileDownloader(const TFileDownloader&) = delete;
    TFileDownloader& operator=(const TFileDownloader&) = delete;

    // Downloads the address into the file (UTF-8 path) and waits. A failure raises ENetError
    // "Nie udało się pobrać pliku", CR, the failure's class name, ": " and its text.
    void Pobierz(const std::string& url, const std::string& file);
    // As `Pobierz`, for files that will be installed: the address must be https and the
    // file's SHA-256 (hexadecimal) must equal the one given, else ENetError and no file.
    void PobierzSprawdzony(const std::string& url, const std::string& file, const std::string& sha256);

    float Predkosc() const;        // kilobytes per second since the start
    std::int32_t Procent() const;  // of the announced length; 0 without one

    std::int64_t Bajty() const { return bytes_; }
    std::function<void(TFileDownloader&)> OnProgress;

private:
    void Execute();
    void Download();
    bool Monitor(std::size_t length);

    TNetProxy proxy_;
    std::string url_;  // empty when idle
    std::string target_;
    std::string error_;
    std::chrono::steady_clock::time_point start_;
    std::atomic<std::int64_t> bytes_{0};
    std::atomic<std::int64_t> size_{0};  // the announced length, 0 when unknown
    std::chrono::steady_clock::time_point nextProgress_;
    bool callerIsMain_ = false;

    std::mutex mutex_;
    std::condition_variable resume_;
    bool work_ = false;
    std::atomic<bool> terminated_{false};
    TWaitEvent done_;
    std::thread thread_;
};

// The SHA-256 of a file as lower-case hexadecimal digits; empty when it cannot be read.
std::string Sha256OfFile(const std::string& path);

}  // namespace lurax
