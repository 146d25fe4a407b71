// TLurGridEdit: fields, the moves between them and the end of a row.
#include "ui/grid/LurGridEdit.h"

#include "core/Exceptions.h"
#include "core/SysUtils.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "ui/platform/ext_Czcionki.h"
#include "ui/edit/LurLiczba.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/GridCore.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclColor.h"

#include <QApplication>
#include <QKeyEvent>

#include <utility>

namespace lurax {

// Reads a field's line by fixed positions and also by words. In "T L - 6 2 null" position 0 makes
// it editable, 2 gives kind L, 4 gives option '-', and Rest is "6 2 null"; Parts[3] to Parts[5]
// are "6", "2" and "null".
TOpisPola CzytajOpisPola(const std::string& line) {
    TOpisPola o;
    auto at = [&](size_t i) { return i < line.size() ? line[i] : '\0'; };
    // "?" and any other letter but "N" count as editable until a window decides per edit.
    o.Editable = !line.empty() && line[0] != 'N' && line[0] != ' ';
    const char kind = at(2);
    if (kind == 'L' || kind == 'M' || kind == 'N' || kind == 'T') o.Kind = kind;
    o.Option = at(4);
    if (line.size() > 6) o.Rest = line.substr(6);
    size_t i = 0;
    while (i < line.size()) {
        const size_t j = line.find(' ', i);
        // Two spaces in a row give an empty part, so "A  B" has three, while a single space at the
        // end adds none.
        o.Parts.push_back(line.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return o;
}

namespace {

int PartInt(const TOpisPola& o, size_t index) {
    // A missing part fails like a bad number. The error leaves through CreateControl, and
    // OpenField then cancels the edit.
    if (index >= o.Parts.size()) throw EConvertError("'' is not a valid integer value");
    return StrToInt(o.Parts[index]);
}

}  // namespace

TLurGridEdit::TLurGridEdit(QWidget* parent) : QWidget(parent) {
    hide();
    resize(200, 20);
    baseHeight_ = 20;
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

TLurGridEdit::~TLurGridEdit() {
    if (editor_) {
        // Deleting an editor that has the focus can make it report an exit, and FieldExit must not
        // run on a strip that is being destroyed.
        editor_->OnExit = nullptr;
        delete editor_.data();
    }
}

namespace {

// The number a number field shows for a value. A value may be a placeholder that is no
// number, such as "————" for a rate that is not given: the field shows zero then, as for an
// empty value, rather than failing in the user's face.
Extended LiczbaPola(const std::string& text) {
    Extended value = 0;
    return TryStrToFloat(text, value) ? value : 0.0L;
}

}  // namespace

// ------------------------------------------------------------------------------ the lists
void TLurGridEdit::FitLists() {
    // The values only grow here, so each described field has a slot; extra values are kept.
    if (wartosciPol_.size() < opisPol_.size()) wartosciPol_.resize(opisPol_.size());
}

void TLurGridEdit::SetOpisPol(std::vector<std::string> lines) {
    opisPol_ = std::move(lines);
    FitLists();
    update();
}

void TLurGridEdit::SetWartosciPol(std::vector<std::string> lines) {
    wartosciPol_ = std::move(lines);
    FitLists();
    update();
}

void TLurGridEdit::SetFieldEditable(int index, bool editable) {
    if (index < 0 || index >= FieldCount()) return;
    std::string& line = opisPol_[static_cast<size_t>(index)];
    const char flag = editable ? 'T' : 'N';
    // Only the first character carries the flag, so the kind and options of the line stay as they
    // are. An empty line becomes the flag alone.
    if (line.empty()) line.assign(1, flag);
    else line[0] = flag;
}

void TLurGridEdit::SetFieldValue(int index, const std::string& text) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= wartosciPol_.size()) wartosciPol_.resize(static_cast<size_t>(index) + 1);
    wartosciPol_[static_cast<size_t>(index)] = text;
    // An open editor has to get the new text too, because StoreValue would otherwise put its old
    // text back over this value when the field is left.
    if (editing_ && editor_ && index == ActiveField) {
        if (auto* liczba = dynamic_cast<TLurLiczba*>(editor_.data())) {
            if (liczba->NullOk && text.empty()) liczba->SetText("");
            else liczba->SetLiczba(LiczbaPola(text));
        } else {
            editor_->SetText(text);
        }
    }
    update();
}

void TLurGridEdit::SetNewRowMode(bool on) {
    newRowMode_ = on;
    update();
}

// ------------------------------------------------------------------------------ the grid
void TLurGridEdit::SetGrid(TGridCore* grid) {
    grid_ = grid;
    if (!grid) {
        update();
        return;
    }
    QFont f = grid->font();
    SetStdFont(f, 0, true);
    setFont(f);
    // Each column takes its width and one pixel more, after one pixel at the start: columns of 50
    // and 30 give 1 + 51 + 31 = 83, and FieldLeft(1) is 51.
    int width = 1;
    for (int i = 0; i < grid->ColCount(); ++i) width += grid->ColWidths(i) + 1;
    resize(width, grid->DefaultRowHeight() + 2);
    // Both lists are cut or filled up to the grid's column count, so descriptions for more columns
    // are lost here.
    opisPol_.resize(static_cast<size_t>(grid->ColCount()));
    wartosciPol_.resize(static_cast<size_t>(grid->ColCount()));
    update();
}

int TLurGridEdit::FieldWidth(int index) const {
    if (!grid_ || index < 0 || index >= grid_->ColCount()) return 0;
    return grid_->ColWidths(index) + 1;
}

int TLurGridEdit::FieldLeft(int index) const {
    int x = 0;
    for (int i = 0; i < index; ++i) x += FieldWidth(i);
    return x;
}

// ------------------------------------------------------------------------------ finding fields
bool TLurGridEdit::IsEditable(int index) const { return CzytajOpisPola(opisPol_[static_cast<size_t>(index)]).Editable; }

bool TLurGridEdit::FindForward(int from) {
    // A field asked for in NextField replaces the starting point once and is used up even if the
    // search fails. The start itself is tried first, and ActiveField changes only on success.
    if (NextField >= 0) from = std::exchange(NextField, -1);
    for (int i = std::max(from, 0); i < FieldCount(); ++i) {
        if (!IsEditable(i)) continue;
        ActiveField = i;
        return true;
    }
    return false;
}

bool TLurGridEdit::FindBackward(int from) {
    if (NextField >= 0) from = std::exchange(NextField, -1);
    for (int i = std::min(from, FieldCount() - 1); i >= 0; --i) {
        if (!IsEditable(i)) continue;
        ActiveField = i;
        return true;
    }
    return false;
}

// ------------------------------------------------------------------------------ opening a field
void TLurGridEdit::StartEdit() {
    // Starting again with an editor open does not look for a field; it returns the focus and
    // reports the entry again.
    if (editing_ && editor_) {
        editor_->setFocus();
        if (OnFieldEnter) OnFieldEnter(this);
        return;
    }
    if (!FindForward(0)) return;
    // The strip is shown first because OpenField gives the editor the focus only when the strip is
    // visible.
    show();
    raise();
    OpenField();
}

void TLurGridEdit::OpenField() {
    try {
        // The owner is told before the description is read, so it can still change the field or
        // send the edit elsewhere with NextField. That field is opened as it is, without a check
        // that it is editable or a second call of OnFieldEnter.
        if (OnFieldEnter) OnFieldEnter(this);
        if (NextField >= 0) ActiveField = std::exchange(NextField, -1);
        if (ActiveField < 0 || ActiveField >= FieldCount()) return;
        const TOpisPola opis = CzytajOpisPola(opisPol_[static_cast<size_t>(ActiveField)]);
        // The height is saved for CloseField, as a text field may make the strip taller. From here
        // editing_ is true, which stops resizeEvent from saving the grown height and lets Cancel
        // clean up after a failure.
        baseHeight_ = height();
        editing_ = true;
        if (opis.Kind) CreateControl(opis);
        if (!editor_) {  // a field of no kind: the strip itself takes the keys
            setFocus();
            update();
            return;
        }
        if (OnEditCreate) OnEditCreate(this, editor_);
        editor_->show();
        if (editor_->focusPolicy() != Qt::NoFocus && isVisible()) editor_->setFocus();
        update();
    } catch (...) {
        // A pending request is dropped, or Cancel would go on to open that field after the
        // failure.
        NextField = -1;
        Cancel();
        throw;
    }
}

void TLurGridEdit::CreateControl(const TOpisPola& opis) {
    TCustomLurEdit* edit = nullptr;
    switch (opis.Kind) {
        case 'L': edit = new TLurLiczba(this); break;
        case 'M': edit = new TLurEdit(this); break;
        case 'N': edit = new TLurNorma(this); break;
        default: {
            auto* tekst = new TLurTekst(this);
            tekst->SetKodWewnetrzny(PolaKoduWewn.count(ActiveField) > 0);
            edit = tekst;
            break;
        }
    }
    // Set before the editor is configured, so that CloseField can dispose of it when a bad
    // description makes Relayout throw.
    editor_ = edit;
    edit->hide();
    edit->LeaveWhenFull = PolaDoEntera.count(ActiveField) == 0;
    edit->SetGridEditHost(this);
    edit->SetColor(Colors.BackEdit);
    QFont f = font();
    edit->setFont(f);
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Text, ToQColor(Colors.TextEdit));
    edit->setPalette(pal);
    edit->SetBorderStyle(bsNone);
    edit->setGeometry(FieldLeft(ActiveField) + Margines + 1, 3, FieldWidth(ActiveField) - Margines - 1,
                      QFontMetrics(f).height() + 1);

    edit->OnLeaveLeft = [this](QObject*) { MoveBack(); };
    edit->OnLeaveRight = [this](QObject*) { MoveForward(); };
    edit->OnCancel = [this](QObject*) { FieldEsc(); };
    edit->OnExit = [this](QObject*) { FieldExit(); };
    // The editor stays hidden until OpenField shows it, so setting its first value is not reported
    // as a change by the user.
    edit->OnChange = [this](QObject*) {
        if (editing_ && editor_ && editor_->isVisible() && OnFieldChange) OnFieldChange(this);
    };
    edit->OnKeyDown = OnKeyDown;
    edit->OnKeyUp = OnKeyUp;
    edit->OnKeyPress = OnKeyPress;
    edit->OnPrzedostZnak = OnPrzedostZnak;
    // The limits come before the value: the mask, digits and length have to be in place when the
    // text is set, and NullOk, read just below, is set in here.
    Relayout(opis, edit);

    const std::string& value = wartosciPol_[static_cast<size_t>(ActiveField)];
    if (auto* liczba = dynamic_cast<TLurLiczba*>(edit)) {
        if (liczba->NullOk && value.empty()) liczba->SetText("");
        else liczba->SetLiczba(LiczbaPola(value));
    } else {
        edit->SetText(value);
    }
    edit->SelectAll();
}

void TLurGridEdit::Relayout(const TOpisPola& opis, TCustomLurEdit* edit) {
    const int fieldLeft = FieldLeft(ActiveField), fieldWidth = FieldWidth(ActiveField);
    switch (opis.Kind) {
        case 'L': {
            auto* liczba = static_cast<TLurLiczba*>(edit);
            liczba->move(fieldLeft + 2, liczba->y());
            liczba->SetUjemne(opis.Option == '-');
            liczba->SetPrzedPrzecinkiem(PartInt(opis, 3));
            liczba->SetPoPrzecinku(PartInt(opis, 4));
            liczba->NullOk = opis.Parts.size() > 5 && opis.Parts[5] == "null";
            break;
        }
        case 'M':
            edit->SetCharCase(opis.Option == 'X' ? ecUpperCase : ecNormal);
            edit->SetEditMask(opis.Rest);
            break;
        case 'N': {
            auto* norma = static_cast<TLurNorma*>(edit);
            if (opis.Option == '.') norma->SetEdycjaWariantow(false);
            if (opis.Option == 'F') norma->SetDozwolonyFragment(true);
            if (opis.Option == 'A') norma->SetTylkoScalone(true);
            if (opis.Option == 'W') {
                norma->SetTylkoWykopy(true);
                norma->SetDozwolonyFragment(true);
            }
            if (!opis.Rest.empty() && opis.Rest[0] == '+') norma->SetPlus(true);
            break;
        }
        case 'T': {
            auto* tekst = static_cast<TLurTekst*>(edit);
            if (opis.Option >= '0' && opis.Option <= '9') tekst->SetWielkieLitery(opis.Option - '0');
            const int maxLength = PartInt(opis, 3);
            // The strip grows with the text but not below its saved height: an editor at y = 3
            // that wants 30 pixels needs 35, which replaces a base of 20.
            tekst->OnHeightChanged = [this](QObject* sender, int& newHeight) {
                auto* w = static_cast<QWidget*>(sender);
                resize(width(), std::max(baseHeight_, w->y() + newHeight + 2));
                update();
            };
            tekst->SetMaxLength(maxLength);
            // A short text gets a narrower editor, measured in spaces: five spaces of 6 pixels
            // give 34. The editor is never widened, and a limit of 0 leaves it alone.
            if (maxLength > 0) {
                const int narrow = QFontMetrics(font()).horizontalAdvance(QString(maxLength, u' ')) + 4;
                if (narrow < fieldWidth - 2) tekst->resize(narrow, tekst->height());
            }
            break;
        }
        default: break;
    }
}

// ------------------------------------------------------------------------------ closing a field
void TLurGridEdit::StoreValue() {
    // A field of no kind has no editor, and its stored value is kept.
    if (!editor_ || ActiveField < 0 || ActiveField >= FieldCount()) return;
    std::string& slot = wartosciPol_[static_cast<size_t>(ActiveField)];
    if (auto* liczba = dynamic_cast<TLurLiczba*>(editor_.data())) {
        // An empty number is stored as empty text, distinct from zero, when the field allows it.
        // Other numbers are written with the field's own count of decimals.
        if (liczba->NullOk && liczba->IsNull()) slot.clear();
        else slot = FixStr(liczba->PoPrzecinku(), liczba->Liczba());
    } else {
        slot = editor_->Text();
    }
}

void TLurGridEdit::CloseField() {
    // Cleared first, so that focusInEvent does not hand the focus back to the editor being closed.
    editing_ = false;
    if (TCustomLurEdit* edit = editor_) {
        // Moving the focus and hiding the editor can both cause an exit, which would call
        // FieldExit and cancel the edit during an ordinary move.
        edit->OnExit = nullptr;
        edit->OnChange = nullptr;
        if (edit->hasFocus() || edit->isAncestorOf(QApplication::focusWidget())) setFocus();
        edit->hide();
        // This can run inside one of the editor's own handlers, such as OnLeaveRight, so the
        // editor is given up with Release and not deleted on the spot.
        edit->Release();
        editor_ = nullptr;
    }
    if (height() != baseHeight_) resize(width(), baseHeight_);
    update();
}

void TLurGridEdit::FocusGrid() {
    if (grid_ && grid_->isVisible() && grid_->isEnabled()) grid_->setFocus();
}

// Does not return normally. Callers use it before closing the field, so the user stays in it.
void TLurGridEdit::ShowFieldError() {
    if (editor_) editor_->ValidateError();  // the balloon, then the silent abort
    throw EAbort();
}

void TLurGridEdit::EndRow() {
    hide();
    FocusGrid();
}

// ------------------------------------------------------------------------------ moves
void TLurGridEdit::MoveBack() {
    // The value is stored before OnFieldExit so that the owner sees the new one. The owner may end
    // the edit there, hence the check of editing_ after the call.
    StoreValue();
    WentForward = false;
    if (OnFieldExit) OnFieldExit(this);
    if (!editing_) return;
    if (std::exchange(FieldRejected, false)) ShowFieldError();
    const int from = ActiveField;
    if (!FindBackward(from - 1)) {
        ActiveField = from;
        return;
    }
    const int to = ActiveField;
    // The search has already changed ActiveField, so the old index is put back while the old field
    // closes. With no editable field before this one, the editor stays open.
    ActiveField = from;
    CloseField();
    ActiveField = to;
    OpenField();
}

void TLurGridEdit::MoveForward() {
    StoreValue();
    // The owner can read how the field was left only during OnFieldExit; the value is reset right
    // after.
    LeftWithEnter = editor_ ? editor_->LeftWithEnter : 0;
    WentForward = true;
    if (OnFieldExit) OnFieldExit(this);
    LeftWithEnter = 0;
    if (!editing_) return;
    if (std::exchange(FieldRejected, false)) {
        AcceptAfterField = false;
        ShowFieldError();
    }
    const int from = ActiveField;
    CloseField();
    // With AcceptAfterField set, the search is skipped and the row is accepted from this field.
    // Otherwise that happens only when no editable field follows.
    if (!AcceptAfterField && FindForward(from + 1)) {
        OpenField();
        return;
    }
    // The owner's OnAccept sees the field that was left last, although its editor is already
    // closed.
    ActiveField = from;
    AcceptAfterField = false;
    try {
        if (OnAccept) OnAccept(this);
    } catch (...) {
        // The row is over either way; the failure is the application's to report.
        LurApplication::HandleException(this, std::current_exception());
    }
    EndRow();
}

void TLurGridEdit::Esc() {
    if (editing_) FieldEsc();
}

void TLurGridEdit::FieldEsc() {
    // In a new row Esc first goes back to the first editable field, without storing the current
    // text; Esc in that field cancels the row.
    if (newRowMode_) {
        const int current = ActiveField;
        const int saved = NextField;
        // FindForward would start from a pending NextField and use it up, so the request is set
        // aside for this search and then restored.
        NextField = -1;
        const bool found = FindForward(0);
        const int first = ActiveField;
        ActiveField = current;
        NextField = saved;
        if (found && first != current) {
            CloseField();
            ActiveField = first;
            OpenField();
            return;
        }
    }
    Cancel();
}

void TLurGridEdit::FieldExit() {
    // Switching to another program takes the focus too; the row stays open for the user.
    if (!isActiveWindow()) return;
    // An owner with an OnExit handler decides what leaving means; without one the edit is
    // cancelled.
    if (OnExit) OnExit(this);
    else Cancel();
}

void TLurGridEdit::Cancel() {
    if (!editing_) return;
    // Cleared before the handler runs, so a second Cancel caused by it, for example through a loss
    // of focus, returns at once.
    editing_ = false;
    try {
        if (OnCancel) OnCancel(this);
    } catch (...) {
        editing_ = true;
        // The field keeps (or gets back) the focus the strip would hand on to it.
        if (editor_) editor_->setFocus();
        else setFocus();
        throw;
    }
    CloseField();
    hide();
    // The handler may have asked for another field; then the strip comes back and OpenField goes
    // to it instead of the grid taking the focus.
    if (NextField < 0) {
        FocusGrid();
        return;
    }
    show();
    raise();
    OpenField();
}

void TLurGridEdit::Accept() {
    if (!editing_) return;
    // The editor's own check comes before its text is stored.
    if (editor_) editor_->ValidateEdit();
    StoreValue();
    WentForward = true;
    if (OnFieldExit) OnFieldExit(this);
    if (!editing_) return;
    if (std::exchange(FieldRejected, false)) ShowFieldError();
    editing_ = false;
    try {
        if (OnAccept) OnAccept(this);
    } catch (...) {
        // Unlike in MoveForward, a failed accept leaves the field open and goes on to the caller,
        // so the user can correct the row.
        editing_ = true;
        throw;
    }
    CloseField();
    hide();
    FocusGrid();
}

// ------------------------------------------------------------------------------ texts
void TLurGridEdit::SetEditText(const std::string& text) {
    // Changes the editor alone; the list of values gets the text when the field is stored. Without
    // an open editor the text is dropped.
    if (!editor_) return;
    if (auto* liczba = dynamic_cast<TLurLiczba*>(editor_.data())) liczba->SetLiczba(LiczbaPola(text));
    else editor_->SetText(text);
}

std::string TLurGridEdit::GetEditText() const { return editor_ ? editor_->Text() : std::string(); }

void TLurGridEdit::SetFieldError(const std::string& message) {
    if (editor_) editor_->OneTimeError = message;
}

// ------------------------------------------------------------------------------ the strip's own input
void TLurGridEdit::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Growth during an edit belongs to the field and must not become the height that CloseField
    // restores.
    if (!editing_) baseHeight_ = height();
}

void TLurGridEdit::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    if (!editing_ || !editor_ || !editor_->isVisible()) return;
    // Handlers run by the focus change may throw, and Qt does not support exceptions passing
    // through its event loop.
    try {
        editor_->setFocus();
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
}

void TLurGridEdit::keyPressEvent(QKeyEvent* e) {
    // Only a field of no kind leaves the keys to the strip; the moves still work there.
    if (!editing_ || editor_) return QWidget::keyPressEvent(e);
    // A rejected field ends in EAbort, which stops here quietly, and the key still counts as
    // handled.
    try {
        switch (e->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
            case Qt::Key_Right: MoveForward(); break;
            case Qt::Key_Backtab:
            case Qt::Key_Left: MoveBack(); break;
            case Qt::Key_Escape: FieldEsc(); break;
            default: return QWidget::keyPressEvent(e);
        }
    } catch (const EAbort&) {}
    e->accept();
}

void TLurGridEdit::mousePressEvent(QMouseEvent* e) {
    if (OnMouseDown)
        OnMouseDown(this, e->button(), ShiftStateOf(e->modifiers(), e->buttons()), int(e->position().x()),
                    int(e->position().y()));
}

void TLurGridEdit::mouseReleaseEvent(QMouseEvent* e) {
    if (OnMouseUp)
        OnMouseUp(this, e->button(), ShiftStateOf(e->modifiers(), e->buttons()), int(e->position().x()),
                  int(e->position().y()));
}

}  // namespace lurax
