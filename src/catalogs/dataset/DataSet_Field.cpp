// Fields of the data-set base: values read through the data set, conversions between types.
#include "catalogs/dataset/DataSet.h"

#include "core/MyIniFiles.h"
#include "core/SysUtils.h"
#include "core/ext_Liczby.h"

#include <cmath>

namespace lurax {

std::string FieldValueText(const TFieldValue& value) {
    struct {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(Extended x) const { return FloatToStrGeneral(x); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
    } visit;
    return std::visit(visit, value);
}

TField::TField(TDataSet& dataSet, std::string fieldName, TFieldType type, int size)
    : dataSet_(&dataSet), fieldName_(std::move(fieldName)), type_(type), size_(size) {}

// Searches by address, so a field that is not in its data set's list gives -1. The cost grows with
// the number of fields on each call.
int TField::Index() const {
    for (int i = 0; i < dataSet_->FieldCount(); ++i)
        if (&dataSet_->Fields(i) == this) return i;
    return -1;
}

// Types that fall to the default, the blob kinds among them, report 0. A string takes one byte
// more than its size, so size 10 gives 11.
int TField::DataSize() const {
    switch (type_) {
        case TFieldType::ftSmallint:
        case TFieldType::ftWord:
        case TFieldType::ftBoolean: return 2;
        case TFieldType::ftInteger:
        case TFieldType::ftDate:
        case TFieldType::ftTime: return 4;
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
        case TFieldType::ftDateTime:
        case TFieldType::ftLargeint: return 8;
        case TFieldType::ftString: return size_ + 1;
        default: return 0;
    }
}

bool TField::IsBlob() const {
    return type_ == TFieldType::ftMemo || type_ == TFieldType::ftBlob || type_ == TFieldType::ftGraphic;
}

// Nothing is cached here, so each call asks the data set again. The conversions below therefore
// take one copy and test that copy.
TFieldValue TField::Value() const { return dataSet_->GetFieldValue(*this); }

bool TField::IsNull() const { return std::holds_alternative<std::monostate>(Value()); }

std::string TField::AsString() const { return FieldValueText(Value()); }

// Null ends at the last return and gives 0, so a caller that must tell null from zero has to ask
// IsNull first.
std::int64_t TField::AsInteger() const {
    const TFieldValue v = Value();
    if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (auto* x = std::get_if<Extended>(&v)) return static_cast<std::int64_t>(std::llround(*x));
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    // An empty text counts as 0 and never reaches the parser.
    if (auto* s = std::get_if<std::string>(&v)) return s->empty() ? 0 : StrToInt64(*s);
    return 0;
}

Extended TField::AsFloat() const {
    const TFieldValue v = Value();
    if (auto* x = std::get_if<Extended>(&v)) return *x;
    if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<Extended>(*i);
    if (auto* s = std::get_if<std::string>(&v)) return s->empty() ? 0 : StrToFloat(*s);
    return 0;
}

bool TField::AsBoolean() const {
    const TFieldValue v = Value();
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
    // The match is exact and case-sensitive; "True" is the spelling FieldValueText writes, and any
    // other text reads as false.
    if (auto* s = std::get_if<std::string>(&v)) return *s == "T" || *s == "True";
    return false;
}

std::string TField::DisplayText() const {
    const TFieldValue v = Value();
    if (std::holds_alternative<std::monostate>(v)) return {};
    // The declared type decides, not the kind of value held, so DisplayFormat has no effect on
    // fields of other types.
    const bool real = type_ == TFieldType::ftFloat || type_ == TFieldType::ftCurrency;
    if (real && DisplayFormat.rfind("0.", 0) == 0) {
        // Counts the zeros right after "0.": "0.00" gives 2 decimals and "0.0#" gives 1, as
        // counting stops at the first other character. A format with another beginning falls
        // through to AsString.
        int decimals = 0;
        while (2 + decimals < static_cast<int>(DisplayFormat.size()) && DisplayFormat[2 + decimals] == '0') ++decimals;
        return FixStr(decimals, AsFloat());
    }
    return AsString();
}

void TField::SetValue(const TFieldValue& value) { dataSet_->SetFieldValue(*this, value); }

}  // namespace lurax
