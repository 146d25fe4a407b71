// A recursive-descent reading of the formulas the writers produce, computed in doubles as a
// spreadsheet computes them.
#include "exchange/xlsx/ooXML_wzor.h"

#include <cctype>
#include <cmath>
#include <string>

namespace lurax {
namespace {

// Each method reads from the shared position `p_` and leaves it after what it accepted. Calosc
// calls Iloczyn for products, which calls Czynnik for a number, cell or function; function
// arguments go back to Iloczyn, so they nest. Anything not understood gives nullopt, which is
// passed up to the caller. Blanks and operators other than `*` are not accepted.
class TWzor {
public:
    // Both arguments are kept by reference or view and must outlive the object.
    TWzor(std::string_view t, const std::function<double(int, int)>& k) : t_(t), k_(k) {}

    std::optional<double> Calosc() {
        const std::optional<double> w = Iloczyn();
        // Text left over means the formula was not fully understood, so "2*3)" gives no value
        // rather than 6.
        if (!w || p_ != t_.size()) return std::nullopt;
        return w;
    }

private:
    std::optional<double> Iloczyn() {
        std::optional<double> w = Czynnik();
        while (w && Jest('*')) {
            const std::optional<double> b = Czynnik();
            if (!b) return std::nullopt;
            *w *= *b;
        }
        return w;
    }

    std::optional<double> Czynnik() {
        // A minus is read only as the sign of a number, so "-A1" gives no value.
        if (p_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[p_])) || t_[p_] == '-' || t_[p_] == '.'))
            return Liczba();
        const std::size_t start = p_;
        while (p_ < t_.size() && std::isupper(static_cast<unsigned char>(t_[p_]))) ++p_;
        const std::string_view litery = t_.substr(start, p_ - start);
        if (litery.empty()) return std::nullopt;
        // Letters before a bracket name a function; otherwise they must be the column of a cell.
        if (Jest('(')) return Funkcja(litery);
        int kol = 0, wiersz = 0;
        if (!Komorka(litery, kol, wiersz)) return std::nullopt;
        if (!Jest(':')) return k_(kol, wiersz);
        return std::nullopt;  // a range only inside SUM
    }

    std::optional<double> Liczba() {
        const std::size_t start = p_;
        if (t_[p_] == '-') ++p_;
        while (p_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[p_])) || t_[p_] == '.')) ++p_;
        try {
            // stod throws for a lone "-" or ".", which then counts as not understood.
            return std::stod(std::string(t_.substr(start, p_ - start)));
        } catch (...) {
            return std::nullopt;
        }
    }

    std::optional<double> Funkcja(std::string_view nazwa) {
        if (nazwa == "SUM") return Suma();
        if (nazwa != "ROUND") return std::nullopt;
        const std::optional<double> x = Iloczyn();
        if (!x || !Jest(',')) return std::nullopt;
        const std::optional<double> n = Iloczyn();
        if (!n || !Jest(')')) return std::nullopt;
        // Half away from zero, as spreadsheets round; a half that the binary product missed
        // by a few units of its last place still counts as a half.
        const double m = std::pow(10.0, *n);
        // Rounding works on the absolute value and the sign is put back at the end, so -2.5
        // becomes -3, not -2.
        const double y = std::fabs(*x) * m;
        double r = std::floor(y + 0.5);
        // ROUND(1.005,2) gives y just under 100.5, which floor alone would turn into 100. Being
        // within 1e-9 of the half, it becomes 101 and the result 1.01. Above y = 10000 the
        // tolerance grows with y.
        if (std::fabs(y - (std::floor(y) + 0.5)) < std::max(1e-9, y * 1e-13)) r = std::floor(y) + 1;
        return std::copysign(r / m, *x);
    }

    // Arguments: cells, ranges (one column or one row), nested sums or products.
    std::optional<double> Suma() {
        double s = 0;
        do {
            const std::size_t start = p_;
            while (p_ < t_.size() && std::isupper(static_cast<unsigned char>(t_[p_]))) ++p_;
            int k1 = 0, w1 = 0;
            const std::string_view litery = t_.substr(start, p_ - start);
            // A trial read: only a cell followed by ":" is a range. For "A1*B1" the position has
            // already moved past A1, so it is set back below and the argument is read as a
            // product.
            if (!litery.empty() && p_ < t_.size() && t_[p_] != '(' && Komorka(litery, k1, w1) && Jest(':')) {
                const std::size_t s2 = p_;
                while (p_ < t_.size() && std::isupper(static_cast<unsigned char>(t_[p_]))) ++p_;
                int k2 = 0, w2 = 0;
                if (!Komorka(t_.substr(s2, p_ - s2), k2, w2)) return std::nullopt;
                // The corners may come in either order. The callback takes the column first, then
                // the row.
                for (int k = std::min(k1, k2); k <= std::max(k1, k2); ++k)
                    for (int w = std::min(w1, w2); w <= std::max(w1, w2); ++w) s += k_(k, w);
                // In a do-while, `continue` goes to the condition, so the comma after a range is
                // still read.
                continue;
            }
            p_ = start;
            const std::optional<double> x = Iloczyn();
            if (!x) return std::nullopt;
            s += *x;
        } while (Jest(','));
        if (!Jest(')')) return std::nullopt;
        return s;
    }

    // The column letters were read; the row digits follow.
    bool Komorka(std::string_view litery, int& kol, int& wiersz) {
        if (litery.empty() || litery.size() > 3) return false;
        kol = 0;
        for (const char c : litery) kol = kol * 26 + (c - 'A' + 1);
        const std::size_t start = p_;
        while (p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_]))) ++p_;
        // At most seven digits keeps stoi within int; xlsx rows need no more.
        if (p_ == start || p_ - start > 7) return false;
        wiersz = std::stoi(std::string(t_.substr(start, p_ - start)));
        return true;
    }

    // Moves on only when the character matches, so callers can use it to test for an optional
    // sign.
    bool Jest(char c) {
        if (p_ < t_.size() && t_[p_] == c) {
            ++p_;
            return true;
        }
        return false;
    }

    std::string_view t_;
    const std::function<double(int, int)>& k_;
    std::size_t p_ = 0;
};

}  // namespace

// An empty result means the formula could not be read, which differs from a computed 0.
std::optional<double> WartoscWzoruXlsx(std::string_view wzor, const std::function<double(int, int)>& komorka) {
    return TWzor(wzor, komorka).Calosc();
}

}  // namespace lurax
