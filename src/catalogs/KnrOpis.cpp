// Reading a stored norm description and writing it as RTF.
#include "catalogs/KnrOpis.h"

#include "core/BlkStream.h"
#include "core/Exceptions.h"

namespace lurax {

namespace {

constexpr std::uint16_t kAkapit = 100;
constexpr std::uint16_t kTabela = 200;
constexpr std::uint16_t kKoniec = 900;

[[noreturn]] void BladOdczytu() { throw EReadError(kSReadError); }

TKnrOpis::TAkapit CzytajAkapit(TStream& s, std::int64_t end) {
    TKnrOpis::TAkapit a;
    a.Wysrodkowany = BlkGetBool(s);
    BlkReadSmallInt(s, a.WcieciePierwszejLinii);
    BlkReadWord(s, a.WciecieZLewej);
    BlkReadWord(s, a.WciecieZPrawej);
    a.OdstepPrzed = BlkGetByte(s);
    for (auto& tab : a.Tabulatory) BlkReadSmallInt(s, tab);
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

std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '{': out += "\\'7b"; break;
            case '}': out += "\\'7d"; break;
            case '\t': out += "\\tab "; break;
            default: out += c;
        }
    }
    return out;
}

std::string Twips(int points) { return std::to_string(points * 20); }

void RtfAkapitu(std::string& rtf, const TKnrOpis::TAkapit& a, const std::string& size) {
    rtf += "\\pard";
    if (a.Wysrodkowany) rtf += "\\qc";
    rtf += "\\fi" + Twips(a.WcieciePierwszejLinii) + "\\li" + Twips(a.WciecieZLewej) + "\\ri" +
           Twips(a.WciecieZPrawej) + "\\sb" + Twips(a.OdstepPrzed);
    // A hanging first line needs a stop at the left indent to line the text up.
    if (a.WcieciePierwszejLinii < 0) rtf += "\\tb" + Twips(a.WciecieZLewej);
    for (std::int16_t tab : a.Tabulatory) {
        if (tab == -1) break;
        rtf += "\\tb" + Twips(tab);
    }
    for (const auto& t : a.Teksty) {
        rtf += "\\plain";
        if (t.Atrybuty & TKnrOpis::kBold) rtf += "\\b";
        if (t.Atrybuty & TKnrOpis::kItalic) rtf += "\\i";
        if (t.Atrybuty & TKnrOpis::kUnderline) rtf += "\\ul";
        rtf += (t.Atrybuty & TKnrOpis::kRed) ? "\\cf2" : "\\cf1";
        rtf += (t.Atrybuty & TKnrOpis::kFont2) ? "\\f1" : "\\f0";
        rtf += "\\fs" + size + " " + Escape(t.Tekst);
    }
    rtf += "\\par\r\n";
}

}  // namespace

void TKnrOpis::WczytajZeStrumienia(TStream& stream) {
    elementy_.clear();
    // The end of the stream before the end block ends the reading quietly.
    while (stream.Size() - stream.Position() >= kBlkHeaderSize) {
        std::uint16_t id = 0;
        std::int32_t end = 0;
        if (!BlkReadBlockHeader(stream, id, end) || id == kKoniec) return;
        if (end < stream.Position() || end > stream.Size()) BladOdczytu();
        if (id == kAkapit) {
            elementy_.emplace_back(CzytajAkapit(stream, end));
        } else if (id == kTabela) {
            TTabelka t;
            t.Symbol = BlkGetStr(stream);
            t.Tytul = BlkGetStr(stream);
            elementy_.emplace_back(std::move(t));
        }
        if (stream.Position() > end) BladOdczytu();
        stream.SetPosition(end);
    }
}

std::string TKnrOpis::TekstRtf(int fontHalfPoints) const {
    const std::string size = std::to_string(fontHalfPoints);
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl {\\f0\\fswiss\\fprq2\\fcharset238 Verdana;} "
        "{\\f1\\fswiss\\fprq2\\fcharset0 Verdana;}}\r\n{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
        "\\uc1\\pard\\lang1045\\ulnone\\f0\\fs" + size + "\r\n";
    for (const auto& e : elementy_) {
        if (const auto* a = std::get_if<TAkapit>(&e))
            RtfAkapitu(rtf, *a, size);
        else
            rtf += std::string("\\pard\\qc") + kZnacznikTabelki + "\\par\r\n";
    }
    return rtf + "}\r\n";
}

}  // namespace lurax
