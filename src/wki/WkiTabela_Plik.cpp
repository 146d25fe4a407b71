// Opening, saving, loading and closing a table's file. While a table is open it holds an
// advisory write lock (an open-file-description lock, the dBASE layer's kind) on a lock file
// beside the table, so a second opener in this or another copy of the program is refused; a
// save writes a temporary file in the same folder, flushes it and renames it over the table.
#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "platform/CodePage.h"
#include "wki/WkiTabela.h"
#include "wki/WkiXml.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax {
namespace {

std::string PlikBlokady(const std::string& plik) { return plik + ".lck"; }

[[noreturn]] void BrakDostepu() {
    throw ESafeException("Brak dostępu do zbioru !\rSprawdz, czy nie jest on już otwarty."_cp);
}

// The lock on the lock file; a lock file removed by its last holder between our open and our
// lock is no lock, so the open is retried on the file that stands under the name now.
int Zablokuj(const std::string& plik) {
    const std::string nazwa = PlikBlokady(plik);
    for (int proba = 0; proba < 8; ++proba) {
        const int fd = ::open(nazwa.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EACCES || errno == EROFS || errno == EPERM) BrakDostepu();
            throw EFOpenError(FileErrorMessage(kSFOpenError, nazwa));
        }
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
            ::close(fd);
            BrakDostepu();
        }
        struct stat otwarty {
        }, podNazwa{};
        if (::fstat(fd, &otwarty) == 0 && ::stat(nazwa.c_str(), &podNazwa) == 0 && otwarty.st_ino == podNazwa.st_ino &&
            otwarty.st_dev == podNazwa.st_dev)
            return fd;
        ::close(fd);
    }
    BrakDostepu();
}

std::string NazwaTymczasowa(const std::string& plik) {
    return plik + ".~" + std::to_string(static_cast<long>(::getpid())) + ".tmp";
}

// Makes the rename durable; a folder that cannot be synchronised is no failure of the save.
void SynchronizujFolder(const std::string& plik) {
    std::filesystem::path folder = std::filesystem::path(plik).parent_path();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string CzytajPlik(const std::string& plik) {
    TFileStream s(plik, fmOpenRead | fmShareDenyNone);
    const int64_t rozmiar = s.Size();
    if (rozmiar > static_cast<int64_t>(kWkiMaksRozmiar))
        throw EWkiError("Plik tabeli jest zbyt duży (ponad 16 MB)."_cp);
    std::string dane(static_cast<std::size_t>(rozmiar), '\0');
    if (rozmiar > 0) s.ReadBuffer(dane.data(), rozmiar);
    return dane;
}

}  // namespace

void TWkiTabela::Zwolnij() {
    if (fBlokada < 0) return;
    // Removed while still held: a waiting opener then finds the name free or a new file.
    ::unlink(fPlikBlokady.c_str());
    ::close(fBlokada);
    fBlokada = -1;
}

void TWkiTabela::Otworz(bool nowy, const std::string& plik) {
    Zwolnij();
    fNowy = false;
    fPlik = plik;
    fBlokada = Zablokuj(plik);
    fPlikBlokady = PlikBlokady(plik);
    std::error_code ec;
    const bool istnieje = std::filesystem::exists(plik, ec);
    if (nowy) {
        if (istnieje) {
            Zwolnij();
            throw ESafeException("Plik o symbolu \""_cp + FromUtf8(Symbol()) + "\" już istnieje !"_cp);
        }
        fNowy = true;
        Wyczysc(true);
        try {
            Zapisz();
        } catch (...) {
            Zwolnij();
            fNowy = false;
            throw;
        }
        return;
    }
    if (!istnieje) {
        Zwolnij();
        throw ESafeException("Nie znaleziono pliku:\r"_cp + FromUtf8(plik));
    }
    Wczytaj();
}

void TWkiTabela::Zamknij(bool zapisz) {
    if (zapisz) Zapisz();
    if (fNowy && !zapisz && fBlokada >= 0) std::remove(fPlik.c_str());
    Zwolnij();
    fNowy = false;
}

void TWkiTabela::Zapisz() {
    if (fBlokada < 0) throw EWkiError("Tabela nie jest otwarta."_cp);
    const std::string tresc = TekstXml();
    const std::string tymczasowy = NazwaTymczasowa(fPlik);
    try {
        {
            TFileStream plik(tymczasowy, fmCreate);
            plik.WriteBuffer(tresc.data(), static_cast<int64_t>(tresc.size()));
            plik.FlushBuffers();
        }
        if (std::rename(tymczasowy.c_str(), fPlik.c_str()) != 0)
            throw EFCreateError(FileErrorMessage(kSFCreateError, fPlik));
    } catch (...) {
        std::remove(tymczasowy.c_str());
        throw;
    }
    SynchronizujFolder(fPlik);
    fZmieniona = false;
}

void TWkiTabela::Wczytaj() {
    if (fBlokada < 0) throw EWkiError("Tabela nie jest otwarta."_cp);
    try {
        CzytajTekstXml(CzytajPlik(fPlik));
    } catch (...) {
        // A table that failed to load is closed, so it can never be saved over its file.
        Wyczysc(false);
        Zwolnij();
        fNowy = false;
        throw;
    }
}

void TWkiTabela::CzytajNaglowekPliku(const std::string& plik) {
    fPlik = plik;
    pugi::xml_document dok;
    WkiParsujDokument(dok, CzytajPlik(plik));
    WczytajNaglowek(dok.document_element());
}

}  // namespace lurax
