/*
 * Reads back what the spreadsheet writers produce, and runs outside programs for a second opinion
 * on it. A workbook check goes file to CompoundStream, which joins the stream's sectors, then to
 * Records, which cuts the stream into typed bodies, then to XlsSheets, which gathers them into
 * cell maps with FormulaText turning tokens to text. U16, U32 and F64 do the bounds-checked reads
 * beneath all of these. Nothing is kept between calls, and malformed input ends in an exception.
 */
#include "XlsTestUtil.h"

#include "support/RunTool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace lurax::xlstest {
namespace fs = std::filesystem;

// Asks for execute permission for the process's real user, so a missing path and a forbidden one
// both give false.
bool HaveProgram(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

// The list needs at least the program's path: element 0 is split off as the program and the rest
// become its arguments.
std::string RunProgram(const std::vector<std::string>& args, int& status) {
    const auto r = lurax::testing::RunTool(args.at(0), std::vector<std::string>(args.begin() + 1, args.end()));
    status = r.exitCode;
    return r.out;
}

// With no files no program is started and `status` is 0. Otherwise it holds the exit status of the
// last run made.
void LibreOfficeDoCsv(const TempDir& dir, const std::vector<std::string>& files, int& status) {
    // LibreOffice shows the values an .xlsx caches unless told to recalculate on loading: a
    // profile of its own that says so, or the files' formulas would go unchecked.
    const fs::path user = dir / "profile/user";
    // The stream below does not create directories, so the profile's folders have to exist first.
    fs::create_directories(user);
    // The stream is a temporary, closed at the end of this statement, so the settings are on disk
    // before the first run starts.
    std::ofstream(user / "registrymodifications.xcu")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
           "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
           "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\"><prop oor:name=\"OOXMLRecalcMode\" "
           "oor:op=\"fuse\"><value>0</value></prop></item>\n"
           "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\"><prop oor:name=\"ODFRecalcMode\" "
           "oor:op=\"fuse\"><value>0</value></prop></item>\n"
           "</oor:items>\n";
    // LibreOffice silently drops the arguments past its 256th: the files go in runs of 200.
    const size_t kNaRaz = 200;
    status = 0;
    // 450 files go as 0-199, 200-399 and 400-449. A failing run ends the loop, so its status is
    // not overwritten by a later success.
    for (size_t od = 0; od < files.size() && status == 0; od += kNaRaz) {
        // Built anew for each run, or the files of earlier runs would be passed again.
        std::vector<std::string> argv = {
            kSoffice,
            "-env:UserInstallation=file://" + (dir / "profile"),
            "--headless",
            "--convert-to",
            "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
            "--outdir",
            (dir / "csv")};
        // The end is clamped to the list, as the last run is usually shorter than 200.
        argv.insert(argv.end(), files.begin() + static_cast<std::ptrdiff_t>(od),
                    files.begin() + static_cast<std::ptrdiff_t>(std::min(files.size(), od + kNaRaz)));
        RunProgram(argv, status);
    }
}

// With -c the script text is the program, so the script finds `args` from sys.argv[1] on.
std::string RunPython(const std::string& script, const std::vector<std::string>& args, int& status) {
    std::vector<std::string> argv = {kDebianPython, "-c", script};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, status);
}

// An import that raises makes the interpreter exit with a non-zero status. The interpreter is
// looked for first, so a machine without it gets a plain false.
bool PythonHas(const std::string& module) {
    if (!HaveProgram(kDebianPython)) return false;
    int status = 0;
    RunPython("import " + module, {}, status);
    return status == 0;
}

// A file that cannot be opened reads as an empty string; CompoundStream then rejects it by its
// size.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Little-endian: bytes C4 09 give 0x09C4, 2500. Going through unsigned char keeps bytes from 0x80
// up from spreading their sign over the high byte.
std::uint16_t U16(const std::string& s, size_t at) {
    if (at + 2 > s.size()) throw std::runtime_error("short read");
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}
// The low word comes first. The high word is widened before the shift, because a value of 0x8000
// or more would overflow int. Range checks are those of U16.
std::uint32_t U32(const std::string& s, size_t at) {
    return U16(s, at) | static_cast<std::uint32_t>(U16(s, at + 2)) << 16;
}
// Copies the eight bytes as they lie, which needs no alignment but relies on a host with
// little-endian IEEE doubles.
double F64(const std::string& s, size_t at) {
    if (at + 8 > s.size()) throw std::runtime_error("short read");
    double d;
    std::memcpy(&d, s.data() + at, 8);
    return d;
}

// ---- compound document

std::string CompoundStream(const std::string& file, const std::string& name) {
    const std::string f = ReadFile(file);
    // 512 bytes cover every header field read below: the last of the 109 FAT entries ends at 0x4C
    // + 4 * 109 = 512.
    if (f.size() < 512 || f.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") != 0)
        throw std::runtime_error("signature");
    // The header stores the sector size as a power of two: 9 means 512 bytes.
    const std::uint32_t shift = U16(f, 0x1E);
    const size_t sector = size_t{1} << shift;
    // The header takes up the first sector's space, so sector 0 starts one sector in. With 512
    // bytes, sector 3 starts at 512 + 3 * 512 = 2048. A sector must lie wholly inside the file.
    auto at = [&](std::uint32_t n) {
        const size_t o = sector + size_t{n} * sector;
        if (o + sector > f.size()) throw std::runtime_error("sector beyond the file");
        return o;
    };
    // FAT sector numbers: 109 in the header, then the DIFAT chain.
    std::vector<std::uint32_t> fatSectors;
    const std::uint32_t fatCount = U32(f, 0x2C);
    for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i) fatSectors.push_back(U32(f, 0x4C + 4 * i));
    // Runs only when the header's list was too short; `d` is moved on at the end of the body.
    for (std::uint32_t d = U32(f, 0x44); fatSectors.size() < fatCount;) {
        // Values from 0xFFFFFFFA up are markers, not sector numbers.
        if (d >= 0xFFFFFFFA) throw std::runtime_error("DIFAT chain ends early");
        const size_t o = at(d);
        // The last four bytes of a DIFAT sector link to the next one, so 512 bytes hold 127
        // entries and not 128.
        for (size_t i = 0; i < sector / 4 - 1 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(U32(f, o + 4 * i));
        d = U32(f, o + sector - 4);
    }
    // One flat table in which entry n names the sector that follows sector n.
    std::vector<std::uint32_t> fat;
    for (std::uint32_t s : fatSectors)
        for (size_t i = 0; i < sector / 4; ++i) fat.push_back(U32(f, at(s) + 4 * i));
    auto chain = [&](std::uint32_t start) {
        std::string data;
        for (std::uint32_t s = start, guard = 0; s < 0xFFFFFFFA; s = fat.at(s)) {
            // A chain without a loop visits a sector at most once, so more steps than the table
            // has entries prove a loop.
            if (++guard > fat.size()) throw std::runtime_error("FAT loop");
            data.append(f, at(s), sector);
        }
        return data;
    };
    const std::string dir = chain(U32(f, 0x30));
    // Entries are scanned in storage order; the tree links between them are not used.
    for (size_t e = 0; e + 128 <= dir.size(); e += 128) {
        // The stored length is in bytes and counts the closing zero: "Book" has 10, giving 10 / 2
        // - 1 = 4 characters. An unused entry with length 0 gives -1, and so an empty name.
        const int len = U16(dir, e + 64) / 2 - 1;
        std::string n;
        for (int i = 0; i < len; ++i) n += static_cast<char>(U16(dir, e + 2 * static_cast<size_t>(i)));
        // Type 2 is a stream, so a storage of the same name does not match.
        if (dir[e + 66] == 2 && n == name) {
            const std::uint32_t size = U32(dir, e + 120);
            // Streams under the header's cutoff live in the mini stream, and their start counts
            // mini sectors. Following it through the FAT would read unrelated data.
            if (size < U32(f, 0x38)) throw std::runtime_error("stream in the mini stream");
            std::string data = chain(U32(dir, e + 116));
            if (data.size() < size) throw std::runtime_error("chain shorter than the stream");
            // A chain gives whole sectors: a stream of 4100 bytes arrives as 9 * 512 = 4608 and is
            // cut back here.
            data.resize(size);
            return data;
        }
    }
    throw std::runtime_error("no stream " + name);
}

// Each record is a type word, a length word and the body. The walk covers the whole stream, as the
// globals and each sheet have an EOF record of their own.
std::vector<TRecord> Records(const std::string& book) {
    std::vector<TRecord> out;
    for (size_t p = 0; p + 4 <= book.size();) {
        const std::uint16_t type = U16(book, p), len = U16(book, p + 2);
        if (p + 4 + len > book.size()) throw std::runtime_error("record beyond the stream");
        out.push_back({type, book.substr(p + 4, len), p});
        p += 4 + len;
        // Only four zero bytes straight after an EOF record count as padding. Records of type 0
        // met elsewhere are kept, and the external name test looks for one.
        if (type == 0x000A && p < book.size() && U16(book, p) == 0 && U16(book, p + 2) == 0) break;  // padding
    }
    return out;
}

// ---- formulas back to text

namespace {

// Counts from 0: 25 is Z, 26 is AA, 255 is IV (255 / 26 - 1 = 8, 255 % 26 = 21). Good for one or
// two letters, up to 701.
std::string Col(int c) {
    std::string s;
    if (c >= 26) s += static_cast<char>('A' + c / 26 - 1);
    s += static_cast<char>('A' + c % 26);
    return s;
}

// The row word's top bits mark the relative parts: 0x4000 the column, 0x8000 the row. The lower 14
// bits are the row from 0. So 0xC009 with column 5 is F10, and 0x0009 is $F$10.
std::string Cell(std::uint16_t rowField, int col) {
    std::string s;
    if (!(rowField & 0x4000)) s += '$';
    s += Col(col);
    if (!(rowField & 0x8000)) s += '$';
    return s + std::to_string((rowField & 0x3FFF) + 1);
}

// Fifteen digits hide binary noise. The decimal comma (12,5) cannot be taken for a separator, as
// arguments are joined by ";".
std::string Number(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    std::string s = buf;
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

}  // namespace

// The tokens are postfix, so a stack of texts rebuilds the formula: F10 and G10 are pushed, then
// 0x05 pops both and pushes "F10*G10". Parentheses have a token of their own, so precedence never
// has to be worked out.
std::string FormulaText(const std::string& t) {
    std::vector<std::string> st;
    auto pop = [&] {
        if (st.empty()) throw std::runtime_error("formula stack empty");
        std::string s = std::move(st.back());
        st.pop_back();
        return s;
    };
    // Indexed by the token code itself, hence the three empty places before 0x03.
    static const char* kOps[] = {nullptr, nullptr, nullptr, "+", "-",  "*", "/", "^",
                                 "&",     "<",     "<=",    "=", ">=", ">", "<>"};
    std::vector<std::string> externs;
    for (size_t p = 0; p < t.size();) {
        const auto code = static_cast<unsigned char>(t[p++]);
        if (code >= 0x03 && code <= 0x0E) {
            // The right operand is on top and must be popped first, or "A1-B1" would come out
            // reversed.
            std::string b = pop(), a = pop();
            st.push_back(a + kOps[code] + b);
        } else if (code == 0x13) {
            st.push_back("-" + pop());
        } else if (code == 0x15) {
            st.push_back("(" + pop() + ")");
        } else if (code == 0x17) {
            const size_t n = static_cast<unsigned char>(t.at(p));
            st.push_back("\"" + t.substr(p + 1, n) + "\"");
            p += 1 + n;
        } else if (code == 0x1C) {
            st.push_back("#ERR" + std::to_string(static_cast<unsigned char>(t.at(p++))));
        } else if (code == 0x1D) {
            st.push_back(t.at(p++) ? "TRUE" : "FALSE");
        } else if (code == 0x1E) {
            st.push_back(std::to_string(U16(t, p)));
            p += 2;
        } else if (code == 0x1F) {
            st.push_back(Number(F64(t, p)));
            p += 8;
        } else if (code == 0x44) {
            st.push_back(Cell(U16(t, p), static_cast<unsigned char>(t.at(p + 2))));
            p += 3;
        } else if (code == 0x25) {
            // Both row words come before both column bytes, so each corner is put together from
            // two places.
            st.push_back(Cell(U16(t, p), static_cast<unsigned char>(t.at(p + 4))) + ":" +
                         Cell(U16(t, p + 2), static_cast<unsigned char>(t.at(p + 5))));
            p += 6;
        } else if (code == 0x5A) {
            st.push_back("S" + std::to_string(U16(t, p + 10)) + "!" +
                         Cell(U16(t, p + 14), static_cast<unsigned char>(t.at(p + 16))));
            p += 17;
        } else if (code == 0x5B) {
            st.push_back("S" + std::to_string(U16(t, p + 10)) + "!" +
                         Cell(U16(t, p + 14), static_cast<unsigned char>(t.at(p + 18))) + ":" +
                         Cell(U16(t, p + 16), static_cast<unsigned char>(t.at(p + 19))));
            p += 20;
        } else if (code == 0x39) {
            // Names are numbered from 1 in the token and from 0 in the text.
            st.push_back("EXTERN" + std::to_string(U16(t, p + 10) - 1));
            p += 24;
        } else if (code == 0x41 || code == 0x42) {
            int argc = 0;
            if (code == 0x42) argc = static_cast<unsigned char>(t.at(p++));
            const int fn = U16(t, p);
            p += 2;
            // Token 0x41 carries no argument count, so it has to be known here; a function not
            // listed raises.
            static const std::map<int, std::pair<const char*, int>> kFixed = {{27, {"ROUND", 2}}, {24, {"ABS", 1}}};
            std::string name;
            if (code == 0x41) {
                auto it = kFixed.find(fn);
                if (it == kFixed.end()) throw std::runtime_error("fixed function " + std::to_string(fn));
                name = it->second.first;
                argc = it->second.second;
            } else if (fn == 4) {
                name = "SUM";
            } else if (fn != 255) {
                name = "F" + std::to_string(fn);
            }
            // Function 255 calls by name: the name is pushed before the arguments and counted with
            // them. OCEN(3) has a count of 2, leaving one argument, and the name is popped last.
            std::vector<std::string> args(static_cast<size_t>(fn == 255 ? argc - 1 : argc));
            for (auto it = args.rbegin(); it != args.rend(); ++it) *it = pop();
            if (fn == 255) name = pop();
            std::string s = name + "(";
            for (size_t i = 0; i < args.size(); ++i) s += (i ? ";" : "") + args[i];
            st.push_back(s + ")");
        } else {
            throw std::runtime_error("token " + std::to_string(code));
        }
    }
    // A sound formula leaves exactly one value; an empty token string fails here too.
    if (st.size() != 1) throw std::runtime_error("formula leaves " + std::to_string(st.size()) + " values");
    return st.front();
}

// `sheet` is set between a worksheet's BOF and its EOF and null elsewhere, so records of the
// globals add no cells.
std::vector<TXlsSheet> XlsSheets(const std::string& book) {
    std::vector<TXlsSheet> sheets;
    TXlsSheet* sheet = nullptr;
    TXlsCell* lastFormula = nullptr;
    for (const TRecord& r : Records(book)) {
        const std::string& b = r.body;
        switch (r.type) {
            case 0x0809:
                // Growing the vector may move its elements, so the pointer is taken again after
                // every addition.
                if (U16(b, 2) == 0x0010) sheets.emplace_back(), sheet = &sheets.back();
                break;
            case 0x000A: sheet = nullptr; break;
            case 0x0203:
                if (sheet) sheet->cells[{U16(b, 0), U16(b, 2)}] = {'n', "", F64(b, 6), "", U16(b, 4)};
                break;
            case 0x0204:
                if (sheet) sheet->cells[{U16(b, 0), U16(b, 2)}] = {'t', b.substr(8, U16(b, 6)), 0, "", U16(b, 4)};
                break;
            case 0x0006:
                if (sheet) {
                    // For a text result the eight bytes are a marker and not a number; the text
                    // comes in a 0x0207 record.
                    TXlsCell c{'f', "", F64(b, 6), FormulaText(b.substr(22, U16(b, 20))), U16(b, 4)};
                    // Later insertions do not move a map's elements, so the pointer still holds
                    // when the 0x0207 record arrives.
                    lastFormula = &(sheet->cells[{U16(b, 0), U16(b, 2)}] = c);
                }
                break;
            case 0x0207:
                if (sheet && lastFormula) lastFormula->text = b.substr(2, U16(b, 0));
                break;
            case 0x0208:
                if (sheet) sheet->rowHeights[U16(b, 0)] = U16(b, 6);
                break;
            case 0x007D:
                // One record covers an inclusive range: columns 0 to 2 with width 2500 become
                // three entries.
                if (sheet)
                    for (int c = U16(b, 0); c <= U16(b, 2); ++c) sheet->colWidths[c] = U16(b, 4);
                break;
        }
    }
    return sheets;
}

}  // namespace lurax::xlstest
