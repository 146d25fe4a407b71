// Reading and writing a stored norm description, and writing it as RTF.
#include "catalogs/KnrOpis.h"

#include "core/BlkStream.h"
#include "core/Exceptions.h"

namespace lurax {

namespace {

// Moves a description between three shapes: the stored blocks, the list of paragraphs and tables
// in elementy_, and RTF text. Wczytaj walks the block headers and hands each known block to its
// reader; Zapisz writes the same fields in the same order and closes with an end block. JakoRtf
// and RtfDoPokazania share the document head and the paragraph writer and differ in what they put
// where a table stands. The paragraph writer's font and colour numbers are positions in the tables
// of that head, so the two must change together.
constexpr std::uint16_t kAkapit = 100;
constexpr std::uint16_t kTabela = 200;
constexpr std::uint16_t kKoniec = 900;

[[noreturn]] void BladOdczytu() { throw EReadError(kSReadError); }

// Reads the fields in the order ZapiszAkapit writes them, so a change to one needs the same change
// in the other.
TKnrOpis::TAkapit CzytajAkapit(TStream& s, std::int64_t end) {
    TKnrOpis::TAkapit a;
    a.Wysrodkowany = BlkGetBool(s);
    BlkReadSmallInt(s, a.WcieciePierwszejLinii);
    BlkReadWord(s, a.WciecieZLewej);
    BlkReadWord(s, a.WciecieZPrawej);
    a.OdstepPrzed = BlkGetByte(s);
    for (auto& tab : a.Tabulatory) BlkReadSmallInt(s, tab);
    // The count is checked before the reserve below, so a damaged value cannot ask for a huge
    // allocation. With 10 bytes left in the block at most 5 runs pass.
    const std::int32_t runs = BlkGetInt(s);
    // Every run takes at least two bytes: a count beyond the block is damage.
    if (runs < 0 || runs > (end - s.Position()) / 2) BladOdczytu();
    a.Teksty.reserve(static_cast<std::size_t>(runs));
    for (std::int32_t i = 0; i < runs; ++i) {
        TKnrOpis::TTekst t;
        t.Atrybuty = BlkGetByte(s);
        t.Tekst = BlkGetStr(s);
        a.Teksty.push_back(std::move(t));
    }
    return a;
}

// Bytes from 0x80 go out as "\\'hh" so that the reader decodes them by the run's font.
std::string Escape(const std::string& text) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
            case '\\': out += "\\\\"; break;
            // Braces go out as hex codes because a bare one would open or close a group.
            case '{': out += "\\'7b"; break;
            case '}': out += "\\'7d"; break;
            // The blank ends the control word and does not count as text.
            case '\t': out += "\\tab "; break;
            default:
                // Byte 0xb9 takes hex[11] and hex[9] and gives \'b9; the unsigned copy keeps the
                // index from going negative.
                if (b >= 0x80) out += {'\\', '\'', hex[b >> 4], hex[b & 15]};
                else out += c;
        }
    }
    return out;
}

void ZapiszAkapit(TStream& s, const TKnrOpis::TAkapit& a) {
    BlkBeginBlock(s, kAkapit);
    BlkWriteBool(s, a.Wysrodkowany);
    BlkWriteSmallInt(s, a.WcieciePierwszejLinii);
    BlkWriteWord(s, a.WciecieZLewej);
    BlkWriteWord(s, a.WciecieZPrawej);
    BlkWriteByte(s, a.OdstepPrzed);
    for (std::int16_t tab : a.Tabulatory) BlkWriteSmallInt(s, tab);
    BlkWriteInt(s, static_cast<std::int32_t>(a.Teksty.size()));
    for (const auto& t : a.Teksty) {
        BlkWriteByte(s, t.Atrybuty);
        BlkWriteStr(s, t.Tekst);
    }
    BlkEndBlock(s);
}

std::string Twips(int points) { return std::to_string(points * 20); }

void RtfAkapitu(std::string& rtf, const TKnrOpis::TAkapit& a, const std::string& size) {
    rtf += "\\pard";
    if (a.Wysrodkowany) rtf += "\\qc";
    // The indents go out before the tab stops because the reader compares each stop with the left
    // indent it already has. A first line of -20 at a left indent of 20 points gives \fi-400\li400
    // and, below, \tb400.
    rtf += "\\fi" + Twips(a.WcieciePierwszejLinii) + "\\li" + Twips(a.WciecieZLewej) + "\\ri" +
           Twips(a.WciecieZPrawej) + "\\sb" + Twips(a.OdstepPrzed);
    // A hanging first line needs a stop at the left indent to line the text up.
    if (a.WcieciePierwszejLinii < 0) rtf += "\\tb" + Twips(a.WciecieZLewej);
    for (std::int16_t tab : a.Tabulatory) {
        // The first -1 ends the list, so the stops in use must stand together at the front.
        if (tab == -1) break;
        rtf += "\\tb" + Twips(tab);
    }
    for (const auto& t : a.Teksty) {
        // \plain clears what the previous run set, so a run has to write only its own bits.
        rtf += "\\plain";
        if (t.Atrybuty & TKnrOpis::kBold) rtf += "\\b";
        if (t.Atrybuty & TKnrOpis::kItalic) rtf += "\\i";
        if (t.Atrybuty & TKnrOpis::kUnderline) rtf += "\\ul";
        rtf += (t.Atrybuty & TKnrOpis::kRed) ? "\\cf2" : "\\cf1";
        rtf += (t.Atrybuty & TKnrOpis::kFont2) ? "\\f1" : "\\f0";
        // Without the blank, a text that begins with a digit would run into the font size.
        rtf += "\\fs" + size + " " + Escape(t.Tekst);
    }
    rtf += "\\par\r\n";
}

}  // namespace

// The old contents go first and each block is added as soon as it is read, so after a read error
// the blocks before the damage remain in the document.
void TKnrOpis::Wczytaj(TStream& stream) {
    elementy_.clear();
    // The end of the stream before the end block ends the reading quietly.
    while (stream.Size() - stream.Position() >= kBlkHeaderSize) {
        std::uint16_t id = 0;
        std::int32_t end = 0;
        if (!BlkReadBlockHeader(stream, id, end) || id == kKoniec) return;
        // Here end is an absolute stream position; one behind the current position would send the
        // loop backwards.
        if (end < stream.Position() || end > stream.Size()) BladOdczytu();
        if (id == kAkapit) {
            elementy_.emplace_back(CzytajAkapit(stream, end));
        } else if (id == kTabela) {
            TTabelka t;
            t.Wczytaj(stream, end);
            elementy_.emplace_back(std::move(t));
        }
        if (stream.Position() > end) BladOdczytu();
        // Jumps over whatever the block holds beyond the fields read, which is also how blocks of
        // other ids are passed.
        stream.SetPosition(end);
    }
}

void TKnrOpis::Zapisz(TStream& stream) const {
    for (const auto& e : elementy_) {
        if (const auto* a = std::get_if<TAkapit>(&e)) ZapiszAkapit(stream, *a);
        else std::get<TTabelka>(e).Zapisz(stream);
    }
    BlkWriteBlock(stream, kKoniec, 0);
}

void TKnrOpis::DoRtf(TStream& stream, int fontHalfPoints) const {
    const std::string rtf = JakoRtf(fontHalfPoints);
    stream.SetSize(0);
    stream.WriteBuffer(rtf.data(), static_cast<std::int64_t>(rtf.size()));
    stream.SetPosition(0);
}

// The copies keep the document's order, and ZRtf relies on it to match tables to their lines.
void TTabelki::Wypelnij(const TKnrOpis& opis) {
    lista_.clear();
    for (const auto& e : opis.Elementy())
        if (const auto* t = std::get_if<TTabelka>(&e)) lista_.push_back(*t);
}

// An index out of range appends: with 3 tables both -1 and 7 insert at 3. The reference points
// into the vector, so a later insertion or removal can invalidate it.
TTabelka& TTabelki::Wstaw(int i) {
    if (i < 0 || i > Liczba()) i = Liczba();
    return *lista_.insert(lista_.begin() + i, TTabelka{});
}

namespace {

// The colour table starts with an empty entry, so \cf1 is black and \cf2 red. ZRtf begins reading
// at the first \pard, the one in this head, and accepts font entries only before it.
std::string NaglowekRtf(const std::string& size) {
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl {\\f0\\fswiss\\fprq2\\fcharset238 Verdana;} "
           "{\\f1\\fswiss\\fprq2\\fcharset0 Verdana;}}\r\n{\\colortbl "
           ";\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
           "\\uc1\\pard\\lang1045\\ulnone\\f0\\fs" +
           size + "\r\n";
}

}  // namespace

std::string TKnrOpis::JakoRtf(int fontHalfPoints) const {
    const std::string size = std::to_string(fontHalfPoints);
    std::string rtf = NaglowekRtf(size);
    for (const auto& e : elementy_) {
        // ZRtf does not look for this marker but for kLiniaTabelki in protected text, so the
        // marker has to be replaced before the text comes back.
        if (const auto* a = std::get_if<TAkapit>(&e)) RtfAkapitu(rtf, *a, size);
        else rtf += std::string("\\pard\\qc") + kZnacznikTabelki + "\\par\r\n";
    }
    return rtf + "}\r\n";
}

// The placeholder is the description editor's own mark, which it turns into the table; a
// reader of the text would see it as it stands, so the table takes its place here.
std::string TKnrOpis::RtfDoPokazania(const std::function<std::string(const TTabelka&)>& tabela,
                                     int fontHalfPoints) const {
    const std::string size = std::to_string(fontHalfPoints);
    std::string rtf = NaglowekRtf(size);
    for (const auto& e : elementy_) {
        if (const auto* a = std::get_if<TAkapit>(&e)) {
            RtfAkapitu(rtf, *a, size);
            continue;
        }
        const TTabelka& t = std::get<TTabelka>(e);
        rtf += "\\pard\\qc\\plain\\cf1\\f0\\fs" + size + " ";
        if (tabela) {
            // Goes in unescaped, so the callback must return valid RTF with balanced braces.
            rtf += tabela(t);
        } else {
            // The label is a fixed word before the symbol, so it is left out when there is no
            // symbol. With neither symbol nor title the line stays empty.
            std::string napis = t.Symbol().empty() ? std::string() : t.Etykieta();
            if (!t.Tytul().empty()) napis += (napis.empty() ? "" : "  ") + t.Tytul();
            rtf += "\\b " + Escape(napis);
        }
        rtf += "\\par\r\n";
    }
    return rtf + "}\r\n";
}

}  // namespace lurax
