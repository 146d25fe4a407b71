/*
 * Unpacks an .xlsx package into memory and parses its XML into cell maps, and computes formulas
 * with a small recursive-descent parser. XlsxSheets takes all its input from the map XlsxParts
 * returns, so the zip is closed before parsing begins. Evaluate parses and computes in one pass,
 * asking the caller's function for each cell it meets. ColumnOf, RowOf and Ref convert between
 * "AB12" and numbers counted from 1, which lets a range be walked by column and row.
 */
#include "CellMaps.h"

#include "XlsTestUtil.h"

#include <pugixml.hpp>
#include <zip.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace lurax::xlstest {

std::map<std::string, std::string> XlsxParts(const std::string& file) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &err);
    if (!z) throw std::runtime_error("not a zip: " + file);
    std::map<std::string, std::string> parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        // The buffer gets the entry's uncompressed size first, so a single read can fill it.
        std::string data(st.size, '\0');
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        parts[st.name] = std::move(data);
    }
    zip_close(z);
    return parts;
}

// Letters are digits 1 to 26 with no zero: "AA10" gives 1 * 26 + 1 = 27. A reference without
// leading capitals gives 0.
int ColumnOf(const std::string& ref) {
    int n = 0;
    for (char c : ref) {
        if (c < 'A' || c > 'Z') break;
        n = n * 26 + (c - 'A' + 1);
    }
    return n;
}
int RowOf(const std::string& ref) {
    size_t i = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') ++i;
    return std::atoi(ref.c_str() + i);
}
std::string Ref(int col, int row) {
    std::string s;
    // Taking 1 off before each division is what makes 26 "Z" instead of a carry. For 28, 27 % 26 =
    // 1 gives "B", then c = 1 gives "A" in front of it.
    for (int c = col; c > 0; c = (c - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (c - 1) % 26));
    return s + std::to_string(row);
}

std::vector<TXlsxSheet> XlsxSheets(const std::string& file) {
    auto parts = XlsxParts(file);
    pugi::xml_document wb;
    wb.load_string(parts.at("xl/workbook.xml").c_str());
    std::vector<TXlsxSheet> sheets;
    int n = 0;
    for (pugi::xml_node s : wb.document_element().child("sheets").children("sheet")) {
        TXlsxSheet sheet;
        sheet.name = s.attribute("name").value();
        pugi::xml_document ws;
        // The n-th sheet element is paired with the n-th worksheet part by position alone; at()
        // throws if that part is absent.
        ws.load_string(parts.at("xl/worksheet" + std::to_string(++n) + ".xml").c_str());
        pugi::xml_node root = ws.document_element();
        for (pugi::xml_node row : root.child("sheetData").children("row"))
            for (pugi::xml_node c : row.children("c")) {
                TXlsxCell cell;
                cell.t = c.attribute("t").value();
                cell.s = c.attribute("s").as_int();
                // Text is taken from inline strings only. An absent child reads as an empty string
                // or 0, so a cell without a formula has an empty `formula`.
                cell.text = c.child("is").child("t").text().get();
                cell.number = c.child("v").text().as_double();
                cell.formula = c.child("f").text().get();
                sheet.cells[c.attribute("r").value()] = cell;
            }
        for (pugi::xml_node m : root.child("mergeCells").children("mergeCell"))
            sheet.merged.push_back(m.attribute("ref").value());
        for (pugi::xml_node c : root.child("cols").children("col"))
            sheet.cols[c.attribute("min").as_int()] = c.attribute("hidden") ? "hidden" : c.attribute("width").value();
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

namespace {

// Precedence comes from the call chain: Expr adds Terms, Term multiplies Factors, and Factor calls
// Expr again for brackets and arguments. All share the position p. The members are references, so
// the formula and the function must outlive the object.
struct TEval {
    const std::string& f;
    char sep;
    const std::function<double(const std::string&)>& cell;
    size_t p = 0;

    char Peek() {
        while (p < f.size() && f[p] == ' ') ++p;
        return p < f.size() ? f[p] : '\0';
    }
    double Expr() {
        double v = Term();
        // Looping instead of recursing groups from the left: 10-4-3 is 6-3 = 3.
        for (char c = Peek(); c == '+' || c == '-'; c = Peek()) {
            ++p;
            const double r = Term();
            v = c == '+' ? v + r : v - r;
        }
        return v;
    }
    double Term() {
        double v = Factor();
        for (char c = Peek(); c == '*' || c == '/'; c = Peek()) {
            ++p;
            const double r = Factor();
            v = c == '*' ? v * r : v / r;
        }
        return v;
    }
    // Expects p on the opening bracket. An unclosed list ends in Factor's exception, since nothing
    // can be read at the end of the text.
    std::vector<double> Args() {
        std::vector<double> out;
        ++p;  // "("
        for (;;) {
            if (Peek() == ')') break;
            // A range argument adds all its cells.
            const size_t start = p;
            std::string word;
            while (p < f.size() && (std::isalnum(static_cast<unsigned char>(f[p])) || f[p] == ':')) word += f[p++];
            if (word.find(':') != std::string::npos) {
                const std::string a = word.substr(0, word.find(':')), b = word.substr(word.find(':') + 1);
                double s = 0;
                for (int c = ColumnOf(a); c <= ColumnOf(b); ++c)
                    for (int r = RowOf(a); r <= RowOf(b); ++r) s += cell(Ref(c, r));
                out.push_back(s);
            } else {
                // No colon, so the scanned word may be just the start of an expression such as
                // A1*2; go back and parse it whole.
                p = start;
                out.push_back(Expr());
            }
            if (Peek() == sep) ++p;
        }
        ++p;  // ")"
        return out;
    }
    double Factor() {
        const char c = Peek();
        // The sign takes only the next factor, so -2*3 is (-2)*3.
        if (c == '-') return ++p, -Factor();
        if (c == '(') {
            ++p;
            const double v = Expr();
            ++p;
            return v;
        }
        std::string word;
        while (p < f.size() && (std::isalnum(static_cast<unsigned char>(f[p])) || f[p] == ',' || f[p] == '.')) {
            // With "," as separator, "Q8,2" must stop after Q8; with ";" the comma stays in "1,5"
            // as its decimal mark.
            if ((f[p] == ',' || f[p] == '.') && f[p] == sep) break;
            word += f[p++];
        }
        if (word == "SUM" || word == "ROUND") {
            const std::vector<double> a = Args();
            // Halves go away from zero: ROUND(2.5;0) is 3. A missing second argument makes at()
            // throw.
            if (word == "ROUND") return std::round(a.at(0) * std::pow(10, a.at(1))) / std::pow(10, a.at(1));
            double s = 0;
            for (double x : a) s += x;
            return s;
        }
        if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
            for (char& ch : word)
                if (ch == ',') ch = '.';
            return std::strtod(word.c_str(), nullptr);
        }
        if (word.empty()) throw std::runtime_error("cannot read formula " + f);
        return cell(word);
    }
};

}  // namespace

double Evaluate(const std::string& formula, char separator, const std::function<double(const std::string&)>& cell) {
    TEval e{formula, separator, cell};
    return e.Expr();
}

}  // namespace lurax::xlstest
