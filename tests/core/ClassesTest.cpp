#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace lurax;

namespace {

using test::TempDir;

std::string ReadStream(TStream& s) {
    std::string out(static_cast<size_t>(s.Size()), '\0');
    s.SetPosition(0);
    s.ReadBuffer(out.data(), static_cast<int64_t>(out.size()));
    return out;
}

// A disk that fills up after `capacity` bytes and whose flush can be made to fail.
class FullDiskIo : public PosixFileIo {
public:
    int64_t capacity = 0;
    bool failSync = false;
    int64_t Write(int fd, const void* buffer, int64_t count) override {
        if (capacity <= 0) {
            errno = ENOSPC;
            return -1;
        }
        const int64_t n = PosixFileIo::Write(fd, buffer, std::min(count, capacity));
        if (n > 0) capacity -= n;
        return n;
    }
    int Sync(int fd) override {
        if (failSync) {
            errno = EIO;
            return -1;
        }
        return PosixFileIo::Sync(fd);
    }
};

}  // namespace

TEST(MemoryStream, ReadWriteSeekAndSize) {
    TMemoryStream m;
    EXPECT_EQ(m.Kind(), TStreamKind::Memory);
    m.WriteBuffer("abcdef", 6);
    EXPECT_EQ(m.Position(), 6);
    EXPECT_EQ(m.Seek(-2, soEnd), 4);
    char two[2];
    EXPECT_EQ(m.Read(two, 10), 2);
    EXPECT_EQ(std::string(two, 2), "ef");
    EXPECT_EQ(m.Read(two, 1), 0);

    // Writing past the end fills the gap with zeros.
    m.SetPosition(8);
    m.WriteBuffer("x", 1);
    EXPECT_EQ(ReadStream(m), std::string("abcdef\0\0x", 9));

    m.SetSize(3);
    EXPECT_EQ(m.Position(), 3);
    EXPECT_EQ(ReadStream(m), "abc");
    // Bytes cut off do not come back when the stream grows again, by size or by writing.
    m.SetSize(5);
    EXPECT_EQ(ReadStream(m), std::string("abc\0\0", 5));
    m.SetSize(2);
    m.SetPosition(4);
    m.WriteBuffer("y", 1);
    EXPECT_EQ(ReadStream(m), std::string("ab\0\0y", 5));
    m.Clear();
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Position(), 0);
}

// A reserve is room, not content: the size and the bytes stay, later writes land in it
// without moving the memory, and trimming gives the room back with the bytes kept.
TEST(MemoryStream, ReserveAndTrimKeepSizeAndBytes) {
    TMemoryStream m;
    m.WriteBuffer("abc", 3);
    m.Rezerwuj(1 << 20);
    EXPECT_EQ(m.Size(), 3);
    EXPECT_GE(m.Pojemnosc(), 1 << 20);
    const char* pamiec = m.Memory();
    const std::string duzo(100000, 'z');
    m.WriteBuffer(duzo.data(), static_cast<int64_t>(duzo.size()));
    EXPECT_EQ(m.Memory(), pamiec);
    m.SetSize(0);  // emptied, the room stays for the next filling
    EXPECT_GE(m.Pojemnosc(), 1 << 20);
    m.WriteBuffer("de", 2);
    m.Przytnij();
    EXPECT_EQ(m.Pojemnosc(), 2);
    EXPECT_EQ(ReadStream(m), "de");
    // Growing after a trim past bytes written earlier shows zeros, not the old bytes.
    m.SetSize(5);
    EXPECT_EQ(ReadStream(m), std::string("de\0\0\0", 5));
}

// A view reads another owner's bytes where they lie; whatever would change them (a write, a
// new size, a trim, a reserve, large or small) works on a copy of its own, whole, and the
// owner's bytes stay as they were.
TEST(MemoryStream, AViewNeverWritesIntoItsOwnersBytes) {
    const std::string wlasciciela = std::string(3 << 20, 'v') + "koniec";
    const std::int64_t n = static_cast<std::int64_t>(wlasciciela.size());
    struct TPrzypadek {
        const char* nazwa;
        void (*zmien)(TMemoryStream&);
        std::string (*oczekiwane)(const std::string&);
    };
    const TPrzypadek przypadki[] = {
        {"write inside",
         [](TMemoryStream& m) {
             m.SetPosition(1);
             m.WriteBuffer("ab", 2);
         },
         [](const std::string& w) { return w.substr(0, 1) + "ab" + w.substr(3); }},
        {"write past the end",
         [](TMemoryStream& m) {
             m.Seek(0, soEnd);
             m.WriteBuffer("!", 1);
         },
         [](const std::string& w) { return w + "!"; }},
        {"shorter", [](TMemoryStream& m) { m.SetSize(4); }, [](const std::string& w) { return w.substr(0, 4); }},
        {"longer", [](TMemoryStream& m) { m.SetSize(static_cast<std::int64_t>(m.Size() + 2)); },
         [](const std::string& w) { return w + std::string(2, '\0'); }},
        {"trimmed", [](TMemoryStream& m) { m.Przytnij(); }, [](const std::string& w) { return w; }},
        {"small reserve, then a write",
         [](TMemoryStream& m) {
             m.Rezerwuj(8);
             m.SetPosition(0);
             m.WriteBuffer("z", 1);
         },
         [](const std::string& w) { return "z" + w.substr(1); }},
    };
    for (const TPrzypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const std::string przed = wlasciciela;
        TMemoryStream m;
        m.Pokaz(przed.data(), n);
        EXPECT_EQ(m.Memory(), przed.data());
        EXPECT_EQ(ReadStream(m), przed);
        p.zmien(m);
        EXPECT_EQ(przed, wlasciciela);
        EXPECT_NE(m.Memory(), przed.data());
        EXPECT_EQ(ReadStream(m), p.oczekiwane(wlasciciela));
    }
    // Two views of one owner read at their own positions; neither frees the bytes.
    {
        TMemoryStream a, b;
        a.Pokaz(wlasciciela.data(), n);
        b.Pokaz(wlasciciela.data(), n);
        a.Seek(-6, soEnd);
        char z[6];
        a.ReadBuffer(z, 6);
        EXPECT_EQ(std::string(z, 6), "koniec");
        EXPECT_EQ(b.Position(), 0);
    }
    EXPECT_EQ(wlasciciela.substr(wlasciciela.size() - 6), "koniec");
}

// Value after value, the memory moves a logarithmic number of times.
TEST(MemoryStream, GrowsGeometrically) {
    TMemoryStream m;
    int przeniesien = 0;
    const char* pamiec = nullptr;
    for (int i = 0; i < 1000000; ++i) {
        m.WriteBuffer(&i, 4);
        if (m.Memory() != pamiec) ++przeniesien;
        pamiec = m.Memory();
    }
    EXPECT_EQ(m.Size(), 4000000);
    EXPECT_LT(przeniesien, 50);
    int ostatni = 0;
    m.SetPosition(m.Size() - 4);
    m.ReadBuffer(&ostatni, 4);
    EXPECT_EQ(ostatni, 999999);
}

// Large buffers grow and shrink through the system's mappings: every byte written stays,
// across growing past the mapped size, trimming below it, emptying and growing again.
TEST(MemoryStream, LargeBuffersKeepTheirBytesThroughGrowingAndTrimming) {
    auto bajt = [](std::int64_t i) { return static_cast<char>((i * 131) >> 3); };
    auto zgodne = [&](TMemoryStream& m, std::int64_t od, std::int64_t ile) {
        for (std::int64_t i = od; i < od + ile; ++i)
            if (m.Memory()[i] != bajt(i)) return false;
        return true;
    };
    TMemoryStream m;
    std::vector<char> kawalek;
    for (std::int64_t i = 0, n = 1; i < (24 << 20); i += n, n = n * 3 % 70001 + 1) {
        kawalek.resize(static_cast<std::size_t>(n));
        for (std::int64_t j = 0; j < n; ++j) kawalek[static_cast<std::size_t>(j)] = bajt(i + j);
        m.WriteBuffer(kawalek.data(), n);
    }
    const std::int64_t rozmiar = m.Size();
    EXPECT_TRUE(zgodne(m, 0, rozmiar));
    m.SetSize(6 << 20);
    m.Przytnij();
    EXPECT_EQ(m.Pojemnosc(), 6 << 20);
    EXPECT_TRUE(zgodne(m, 0, 6 << 20));
    m.SetSize(1000);
    m.Przytnij();
    EXPECT_TRUE(zgodne(m, 0, 1000));
    // Grown past the mapped size by size: the new bytes are zeros.
    m.SetSize(8 << 20);
    EXPECT_TRUE(zgodne(m, 0, 1000));
    EXPECT_EQ(std::count(m.Memory() + 1000, m.Memory() + (8 << 20), '\0'), (8 << 20) - 1000);
    m.Clear();
    m.Rezerwuj(5 << 20);
    m.WriteBuffer("abc", 3);
    EXPECT_EQ(ReadStream(m), "abc");
}

// A freed large buffer is kept for the next large stream: what the next one gains without
// writing is zeros, never the bytes of the stream before, and a stream that grows into a
// kept buffer takes its own bytes along.
TEST(MemoryStream, AKeptLargeBufferShowsNoOldBytes) {
    constexpr std::int64_t kDuzo = 10 << 20;
    const std::string wzor(kDuzo, 'x');
    {
        TMemoryStream a;
        a.WriteBuffer(wzor.data(), kDuzo);
    }
    TMemoryStream b;
    b.SetSize(kDuzo);
    EXPECT_EQ(std::count(b.Memory(), b.Memory() + kDuzo, '\0'), kDuzo);
    b.SetSize(0);
    b.SetPosition(kDuzo / 2);
    b.WriteBuffer("k", 1);  // a gap left by a seek is zeros too
    EXPECT_EQ(std::count(b.Memory(), b.Memory() + kDuzo / 2, '\0'), kDuzo / 2);

    {
        TMemoryStream wiekszy;
        wiekszy.WriteBuffer(wzor.data(), kDuzo);
        wiekszy.WriteBuffer(wzor.data(), kDuzo);
    }
    TMemoryStream c;
    std::string kawalek(1 << 20, ' ');
    for (int i = 0; i < 15; ++i) {
        std::fill(kawalek.begin(), kawalek.end(), static_cast<char>('a' + i));
        c.WriteBuffer(kawalek.data(), static_cast<std::int64_t>(kawalek.size()));
    }
    bool zgodne = true;
    for (int i = 0; i < 15; ++i)
        zgodne = zgodne && std::count(c.Memory() + (std::int64_t{i} << 20), c.Memory() + (std::int64_t{i + 1} << 20),
                                      static_cast<char>('a' + i)) == (1 << 20);
    EXPECT_TRUE(zgodne);
}

TEST(MemoryStream, ShortTransfersRaiseThePlatformErrors) {
    TMemoryStream m;
    m.WriteBuffer("ab", 2);
    m.SetPosition(1);
    char buf[4];
    try {
        m.ReadBuffer(buf, 2);
        FAIL() << "no read error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
    m.SetPosition(-1);
    EXPECT_THROW(m.WriteBuffer("a", 1), EWriteError);
}

TEST(MemoryStream, CopyFromAndFileRoundTripWithUtf8Name) {
    TempDir dir;
    TMemoryStream a;
    std::string data(200000, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    a.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));

    TMemoryStream b;
    EXPECT_EQ(b.CopyFrom(a, 0), static_cast<int64_t>(data.size()));  // 0: the whole source
    a.SetPosition(10);
    TMemoryStream c;
    c.CopyFrom(a, 5);
    EXPECT_EQ(ReadStream(c), data.substr(10, 5));

    const std::string name = dir.File("kosztorys żółć.bin");
    b.SaveToFile(name);
    EXPECT_EQ(std::filesystem::file_size(std::filesystem::u8path(name)), data.size());
    TMemoryStream loaded;
    loaded.LoadFromFile(name);
    EXPECT_EQ(loaded.Position(), 0);
    EXPECT_EQ(ReadStream(loaded), data);
}

TEST(FileStream, ModesAndSize) {
    TempDir dir;
    const std::string name = dir.File("f.bin");
    {
        TFileStream f(name, fmCreate);
        EXPECT_EQ(f.Kind(), TStreamKind::File);
        f.WriteBuffer("hello world", 11);
        EXPECT_EQ(f.Size(), 11);
        f.SetSize(5);
        f.FlushBuffers();
        EXPECT_TRUE(f.ModificationTime().has_value());
    }
    {
        TFileStream f(name, fmOpenReadWrite | fmShareDenyWrite);
        f.Seek(0, soEnd);
        f.WriteBuffer("!", 1);
    }
    TFileStream f(name, fmOpenRead | fmShareDenyNone);
    EXPECT_EQ(ReadStream(f), "hello!");
    EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);  // opened for reading only
    char c;
    EXPECT_EQ(f.Read(&c, 1), 0);
    EXPECT_THROW(f.Seek(-100, soBeginning), EStreamError);
}

TEST(FileStream, OpenAndCreateFailuresNameTheFile) {
    TempDir dir;
    const std::string missing = dir.File("brak ą.bin");
    try {
        TFileStream f(missing, fmOpenRead);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + dir.File("") + "brak "_cp + "ą.bin"_cp);
    }
    try {
        TFileStream f(dir.File("no/such/dir.bin"), fmCreate);
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file " + dir.File("no/such/dir.bin"));
    }
    // A folder is no file to read, whichever road leads to it.
    EXPECT_THROW(TFileStream(dir.File(""), fmOpenRead), EFOpenError);
    TMemoryStream m;
    EXPECT_THROW(m.LoadFromFile(dir.File("")), EFOpenError);
}

TEST(FileIoLayer, FullDiskAndFailingFlushRaiseWriteErrors) {
    TempDir dir;
    FullDiskIo io;
    io.capacity = 100;
    ScopedFileIo scope(io);
    {
        TFileStream f(dir.File("full.bin"), fmCreate);
        std::string block(60, 'x');
        f.WriteBuffer(block.data(), 60);
        EXPECT_THROW(f.WriteBuffer(block.data(), 60), EWriteError);  // only 40 fit
        EXPECT_EQ(f.Size(), 100);
        io.failSync = true;
        EXPECT_THROW(f.FlushBuffers(), EWriteError);
    }
    TMemoryStream m;
    m.SetSize(10);
    io.capacity = 0;
    EXPECT_THROW(m.SaveToFile(dir.File("empty.bin")), EWriteError);
    EXPECT_EQ(&CurrentFileIo(), &io);
}
