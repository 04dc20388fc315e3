/*
 * Implements the single-instance child dialogs that edit the project's scalar values: each builds
 * TDataEdit fields through NewField, fills them from project().data in LoadFromModel and writes
 * them back in StoreToModel. Every numeric StoreToModel first asks ActiveFieldOK to check the
 * focused field and any other visible, enabled field whose entry would be refused; a refusal sets
 * keepEntries_ until control returns to the event loop, so reloads are skipped and further stores
 * fail without a second message. Each class keeps its one instance in a file-level QPointer that
 * OpenChild creates or brings to the front and that becomes null when the dialog is destroyed.
 */
#include "value_dialogs.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>
#include <cmath>

namespace korva::dialogs {

using controls::TDataEdit;

namespace {

// Fixed width given to every numeric field made by NewField, so the field column lines up in all
// these dialogs.
constexpr int kFieldWidth = 100;

// Word-wrapped label for the explanatory lines below the shaft properties grid.
QLabel* NoteLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// One row of a field grid: label, field and an optional note.
void AddFieldRow(QGridLayout* grid, int row, TDataEdit* field, QLabel* note = nullptr) {
  // Column 0 holds the field's own label, column 1 the field, column 2 the optional note; the
  // scour note spans all three columns.
  grid->addWidget(field->EditLabel(), row, 0);
  grid->addWidget(field, row, 1);
  if (note) grid->addWidget(note, row, 2);
}

// Line breaks have no place in the one-line title.
QString OneLine(QString text) {
  // "\r\n" must be replaced before the single characters, or a CRLF pair would become two spaces:
  // "a\r\nb" gives "a b".
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

// Each pointer turns null when its dialog is destroyed, so Instance() then returns null and the
// next Open() builds a new dialog.
QPointer<TdlgTitle> gTitle;
QPointer<TfrmShaftpeneta> gShaft;
QPointer<TfrmPenetration> gPenetration;
QPointer<TfrmDesignLoad> gDesignLoad;
QPointer<TfrmSafetyFactor> gSafetyFactor;
QPointer<TfrmWaterDepth> gWaterDepth;
QPointer<TfrmScourDepth> gScourDepth;
QPointer<TDlgReportInfo> gReportInfo;

}  // namespace

// ---------------------------------------------------------------------------------------
// TFieldDialog

TFieldDialog::TFieldDialog(DialogHost& host, QWidget* parent) : TDataDialog(host, parent) {}

TDataEdit* TFieldDialog::NewField(const QString& caption, const QString& unitsString,
                                  std::optional<double> maxVal, const QString& hint, bool marksChanged) {
  // Each field is owned by this dialog and recorded in fields_, which ApplyUnits and the check in
  // ActiveFieldOK go through in creation order.
  auto* field = new TDataEdit(this);
  field->SetCaption(caption);
  field->SetUnitsString(unitsString);
  if (maxVal) field->SetMaxVal(*maxVal);
  if (!hint.isEmpty()) field->setToolTip(hint);
  field->setFixedWidth(kFieldWidth);
  // Field messages are routed through Inform so the host decides how they are shown.
  field->information = [this](const QString& message) { Inform(message); };
  // Only user edits emit textEdited; SetNumber during a load therefore never marks the project as
  // changed.
  if (marksChanged) connect(field, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
  // Remembered for ActiveField while the focus is away from this dialog.
  connect(field, &TDataEdit::entered, this, [this, field] { lastField_ = field; });
  // A corrected entry is checked anew.
  connect(field, &QLineEdit::textEdited, this, [this] { keepEntries_ = false; });
  fields_.push_back(field);
  return field;
}

void TFieldDialog::ApplyUnits() {
  // Read from the project on every call; each LoadFromModel calls this before setting any number.
  const int units = project().data.fUnits;
  for (TDataEdit* field : fields_) field->SetUnits(units);
}

TDataEdit* TFieldDialog::ActiveField() const {
  // A child window that is deactivated gives up its focus widget before the dialog hears
  // of it; the field entered last stands in then.
  if (QWidget* focus = focusWidget()) return qobject_cast<TDataEdit*>(focus);
  return lastField_;
}

bool TFieldDialog::ActiveFieldOK() {
  // A failing check gives the focus back to the field, which may activate this dialog's
  // child window again: that activation must not replace the entry being checked.
  checking_ = true;
  TDataEdit* field = ActiveField();
  // With no active field the check starts as passed.
  bool ok = !field || field->CloseQuery();
  // A field left with an entry that cannot be taken (the focus moved on without a check,
  // as a window change does) is checked as well: its entry is never dropped unseen.
  for (TDataEdit* other : fields_) {
    // Stops at the first refusal, so `field` is then the refused field and only one entry is
    // reported per store.
    if (!ok) break;
    // The active field was already checked; disabled or hidden fields (such as the maximum
    // diameter in one-diameter mode) and entries that would pass are left alone.
    if (other == field || !other->isEnabled() || !other->isVisible() || Acceptable(other)) continue;
    field = other;
    ok = other->CloseQuery();
  }
  // Cleared before SetRefusedEntry so that later activations load normally again.
  checking_ = false;
  if (!ok) SetRefusedEntry(field);
  return ok;
}

// NaN fails both range comparisons and is refused; with an integer-only field, 2.5 is refused
// because trunc gives 2.
bool TFieldDialog::Acceptable(const TDataEdit* field) {
  double v = 0;
  if (!field->TryNumber(v)) return false;
  if (field->IntegerOnly() && v != std::trunc(v)) return false;
  return v >= field->MinVal() && v <= field->MaxVal();
}

void TFieldDialog::StoreField(const TDataEdit* field, double& target) {
  double v = 0;
  // Text that does not evaluate leaves the model value untouched.
  if (field->TryNumber(v)) target = v;
}

void TFieldDialog::StoreField(const TDataEdit* field, int& target) {
  double v = 0;
  // Non-finite values and magnitudes at or beyond 2147483647 are skipped so the cast stays within
  // int; nearbyint rounds in the current mode, by default to nearest with ties to even: 3.7 gives
  // 4, 2.5 gives 2.
  if (field->TryNumber(v) && std::isfinite(v) && std::fabs(v) < 2147483647.0) {
    target = static_cast<int>(std::nearbyint(v));
  }
}

void TFieldDialog::Inform(const QString& message) {
  const TMessageSubject subject(this);  // the box belongs over this dialog
  // The host's callback wins over the field default; with neither set the message is dropped.
  if (host_.information) {
    host_.information(message);
  } else if (TDataEdit::DefaultInformation) {
    TDataEdit::DefaultInformation(this, message);
  }
}

void TFieldDialog::MarkChanged() {
  // Same order as Inform: the host's callback first, else the project's flag directly; with
  // neither nothing is marked.
  if (host_.setChanged) {
    host_.setChanged();
  } else if (host_.project) {
    host_.project->SetDataChanged(true);
  }
}

void TFieldDialog::CloseWindow() {
  // Inside an MDI frame the frame is closed, taking the dialog with it; a top-level dialog closes
  // itself.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    sub->close();
  } else {
    close();
  }
}

// True while a failed store holds and while ActiveFieldOK runs, so a load triggered by either
// never overwrites the entry under check.
bool TFieldDialog::SkipLoad() { return keepEntries_ || checking_; }

bool TFieldDialog::StoreFailed() {
  // Only the window changes that follow at once are meant; any later load (a unit switch,
  // the next activation) shows the model again.
  if (!keepEntries_) QTimer::singleShot(0, this, [this] { keepEntries_ = false; });
  keepEntries_ = true;
  return false;
}

bool TFieldDialog::StorePending() const { return keepEntries_; }

// ---------------------------------------------------------------------------------------
// TdlgTitle

TdlgTitle::TdlgTitle(DialogHost& host, QWidget* parent) : TFieldDialog(host, parent) {
  setWindowTitle(QStringLiteral("Project Title"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Enter line of text for project description:"), this));
  edit_ = new QLineEdit(this);
  // Matches the 80-character cut that StoreToModel applies when it rebuilds what the line showed.
  edit_->setMaxLength(80);
  edit_->setMinimumWidth(480);
  layout->addWidget(edit_);
}

TdlgTitle* TdlgTitle::Open(DialogHost& host) { return OpenChild(gTitle, host); }
TdlgTitle* TdlgTitle::Instance() { return gTitle; }

void TdlgTitle::LoadFromModel() {
  // A longer title is cut to the line's 80-character maximum when shown.
  edit_->setText(OneLine(QString::fromStdString(project().data.Title)));
}

bool TdlgTitle::StoreToModel() {
  // The line shows the title without line breaks and cut to 80 characters; an untouched
  // line therefore leaves a longer stored title as it is.
  const QString shown = OneLine(QString::fromStdString(project().data.Title)).left(80);
  const QString text = edit_->text();
  // The second test avoids marking a change when the typed text equals the stored title. Example:
  // stored "A\nB" shows as "A B"; leaving "A B" keeps "A\nB", while typing "A C" stores "A C".
  if (text != shown && text.toStdString() != project().data.Title) {
    project().data.Title = text.toStdString();
    MarkChanged();
  }
  // The title has no check, so its store never fails.
  return true;
}

// ---------------------------------------------------------------------------------------
// TShaftSketch

TShaftSketch::TShaftSketch(QWidget* parent) : QWidget(parent) {}

// Preferred size; the geometry below is laid out relative to the actual width and height.
QSize TShaftSketch::sizeHint() const { return {190, 300}; }

void TShaftSketch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = width();
  const double h = height();
  // Shifted 10 px right so the vertical dimensions fit on the left: at width 190, cx is 105, the
  // dimension line sits at 49 and its 36 px text box starts at 9.
  const double cx = w / 2 + 10;
  const double ground = 30;
  const double halfB = 18;                  // shaft radius
  const double halfBb = 48;                 // bell radius
  const double bellTop = h - 110;           // where the bell starts to widen
  // The bell widens by halfBb - halfB = 30 px over 30 px of height, giving 45 degrees; at height
  // 300 the bell runs from 190 to 220 and the base is at 234.
  const double bellBottom = bellTop + (halfBb - halfB);  // 45 degree bell
  const double base = bellBottom + 14;

  // Ground surface with hatching.
  p.setPen(QPen(Qt::black, 1.5));
  p.drawLine(QPointF(8, ground), QPointF(w - 8, ground));
  p.setPen(QPen(Qt::darkGray, 1));
  // Short strokes every 10 px slanting down-left below the ground line.
  for (double x = 12; x < w - 8; x += 10) p.drawLine(QPointF(x, ground), QPointF(x - 6, ground + 6));

  // Shaft and bell outline.
  QPainterPath shaft;
  // Traced down the left side, across the base and up the right side; closeSubpath closes the
  // outline along the ground line.
  shaft.moveTo(cx - halfB, ground);
  shaft.lineTo(cx - halfB, bellTop);
  shaft.lineTo(cx - halfBb, bellBottom);
  shaft.lineTo(cx - halfBb, base);
  shaft.lineTo(cx + halfBb, base);
  shaft.lineTo(cx + halfBb, bellBottom);
  shaft.lineTo(cx + halfB, bellTop);
  shaft.lineTo(cx + halfB, ground);
  shaft.closeSubpath();
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(QColor(215, 215, 215));
  p.drawPath(shaft);
  p.setBrush(Qt::NoBrush);

  QFont font = p.font();
  // One point smaller than the widget font, never below 7.
  font.setPointSizeF(std::max(7.0, font.pointSizeF() - 1));
  p.setFont(font);

  // Horizontal dimension with arrow ends.
  auto across = [&p](double x1, double x2, double y, const QString& text) {
    p.setPen(QPen(Qt::blue, 1));
    p.drawLine(QPointF(x1, y), QPointF(x2, y));
    p.drawLine(QPointF(x1, y), QPointF(x1 + 5, y - 3));
    p.drawLine(QPointF(x1, y), QPointF(x1 + 5, y + 3));
    p.drawLine(QPointF(x2, y), QPointF(x2 - 5, y - 3));
    p.drawLine(QPointF(x2, y), QPointF(x2 - 5, y + 3));
    p.setPen(Qt::black);
    p.drawText(QRectF(x1, y - 16, x2 - x1, 14), Qt::AlignCenter, text);
  };
  // Vertical dimension left of the shaft.
  auto along = [&p](double x, double y1, double y2, const QString& text) {
    p.setPen(QPen(Qt::blue, 1));
    p.drawLine(QPointF(x, y1), QPointF(x, y2));
    p.drawLine(QPointF(x - 4, y1), QPointF(x + 4, y1));
    p.drawLine(QPointF(x - 4, y2), QPointF(x + 4, y2));
    p.setPen(Qt::black);
    p.drawText(QRectF(x - 40, (y1 + y2) / 2 - 7, 36, 14), Qt::AlignRight | Qt::AlignVCenter, text);
  };

  // B is measured 80 px below the ground, across the shaft, and Bb below the base; all positions
  // are schematic and do not follow the entered values.
  across(cx - halfB, cx + halfB, ground + 80, QStringLiteral("B"));
  across(cx - halfBb, cx + halfBb, base + 14, QStringLiteral("Bb"));
  // Lue covers the first 50 px below the ground and Lle the 50 px above the bell top.
  along(cx - halfBb - 8, ground, ground + 50, QStringLiteral("Lue"));
  along(cx - halfBb - 8, bellTop - 50, bellTop, QStringLiteral("Lle"));

  // Bell angle, measured from the vertical.
  p.setPen(QPen(Qt::blue, 1, Qt::DashLine));
  // Dashed vertical from the shaft edge at the bell top; the slanted bell against it shows the
  // angle.
  p.drawLine(QPointF(cx + halfB, bellTop), QPointF(cx + halfB, bellBottom + 4));
  p.setPen(Qt::black);
  p.drawText(QPointF(cx + halfB + 4, bellTop + 12), QStringLiteral("Ang"));
}

// ---------------------------------------------------------------------------------------
// TfrmShaftpeneta

TfrmShaftpeneta::TfrmShaftpeneta(DialogHost& host, QWidget* parent) : TFieldDialog(host, parent) {
  setWindowTitle(QStringLiteral("Drilled-Shaft Properties"));

  // Both diameters share the upper limit 30; the hints state practical ranges but set no lower
  // limit.
  dstart_ = NewField(QStringLiteral("Minimum Shaft Diameter, B, to be Considered"), QStringLiteral("L2"), 30.0,
                     QStringLiteral("Practical minimum value is 2 ft or 0.6 m"));
  dialim_ = NewField(QStringLiteral("Maximum Shaft Diameter, B, to be Considered"), QStringLiteral("L2"), 30.0,
                     QStringLiteral("Practical maximum is 12 ft or 3.6 m"));
  ratio_ = NewField(QStringLiteral("&Ratio of Base Diameter to Shaft Diameter,  Bb/B"), {}, 10.0,
                    QStringLiteral("Usual value for belled shafts is 3"));
  belangl_ = NewField(QStringLiteral("&Angle of Bell with Respect to Vertical,  Ang "), QStringLiteral("deg"), 90.0,
                      QStringLiteral("Usual value for belled shafts is 45 degrees"));
  topleng_ = NewField(QStringLiteral("Length of &Upper Exclusion Zone without Skin Friction, Lue"),
                      QStringLiteral("L2"));
  bs_ = NewField(QStringLiteral("Lenght of Bottom Portion of Shaft without Skin Friction, Lle"), QStringLiteral("L2"),
                 100.0, QStringLiteral("From top of bell for belled shafts or from base for straight shafts"));
  // Upper limit 300000000 for the modulus.
  epile_ = NewField(QStringLiteral("&Modulus of Elasticity of Drilled Shaft "), QStringLiteral("F/L\u00B2"),
                    300000000.0);

  auto* grid = new QGridLayout;
  // Kept as a member so LoadFromModel can hide it in one-diameter mode.
  dialimNote_ = new QLabel(QStringLiteral("(Enter 0 if same as minimum)"), this);
  AddFieldRow(grid, 0, dstart_);
  AddFieldRow(grid, 1, dialim_, dialimNote_);
  AddFieldRow(grid, 2, ratio_, new QLabel(QStringLiteral("(Enter 0 for straight shaft)"), this));
  AddFieldRow(grid, 3, belangl_, new QLabel(QStringLiteral("(Enter 0 for straight shaft)"), this));
  AddFieldRow(grid, 4, topleng_);
  AddFieldRow(grid, 5, bs_);
  AddFieldRow(grid, 6, epile_);
  // The stretch row keeps the field rows together at the top next to the taller sketch.
  grid->setRowStretch(7, 1);

  auto* top = new QHBoxLayout;
  top->addLayout(grid);
  top->addWidget(new TShaftSketch(this));

  auto* notes = new QVBoxLayout;
  notes->setSpacing(4);
  const QString lines[] = {
      QStringLiteral("Shaft diameter, B, is automatically incremented in 6-inch or 0.15 m increments between the "
                     "specified minimum and maximum diameters."),
      QStringLiteral("* This default increment can be changed while using Design Charts."),
      QStringLiteral("For shafts in cohesive soils, the upper exclusion zone, Lue, is used to eliminate side "
                     "resistance lost due to desiccation cracking and the lower exclusion zone, Lle, is used to "
                     "account for side resistance lost due to horizontal stress loss under loading."),
      QStringLiteral("For shafts in cohesive soils, a lower exclusion zone for side resistance is usually not "
                     "reccomended for uplift loading."),
      QStringLiteral("No exclusion zones are recommended for shafts in cohesionless soils."),
      QStringLiteral("Bells should not be specified for shafts in cohesionless soils or rock."),
  };
  for (const QString& line : lines) notes->addWidget(NoteLabel(line, this));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(notes);
  setMinimumWidth(760);
}

TfrmShaftpeneta* TfrmShaftpeneta::Open(DialogHost& host) { return OpenChild(gShaft, host); }
TfrmShaftpeneta* TfrmShaftpeneta::Instance() { return gShaft; }

void TfrmShaftpeneta::LoadFromModel() {
  // Skipped while a refused entry is on screen, so the user's text is not replaced by the model
  // value.
  if (SkipLoad()) return;
  ApplyUnits();
  const auto& d = project().data;
  dstart_->SetNumber(d.DSTART);
  dialim_->SetNumber(d.DIALIM);
  ratio_->SetNumber(d.RATIO);
  belangl_->SetNumber(d.BELANGL);
  topleng_->SetNumber(d.TOPLENG);
  bs_->SetNumber(d.BS);
  epile_->SetNumber(d.EPILE);
  // Multiple shaft lengths are evaluated for one diameter: no maximum then.
  const bool oneDiameter = d.METHOD == 2 && d.IPENT == 1;
  // A disabled field is also passed over by the extra checks in ActiveFieldOK.
  dialim_->setEnabled(!oneDiameter);
  dialimNote_->setEnabled(!oneDiameter);
  dialimNote_->setVisible(!oneDiameter);
}

bool TfrmShaftpeneta::StoreToModel() {
  // StorePending comes first: while a failure holds, the store fails again without a new check and
  // without a second message.
  if (StorePending() || !ActiveFieldOK()) return StoreFailed();
  StoreSucceeded();
  auto& d = project().data;
  // Each field is written separately; one whose text does not evaluate keeps its old model value
  // while the others are still stored.
  StoreField(dstart_, d.DSTART);
  StoreField(dialim_, d.DIALIM);
  StoreField(ratio_, d.RATIO);
  StoreField(belangl_, d.BELANGL);
  StoreField(topleng_, d.TOPLENG);
  StoreField(bs_, d.BS);
  StoreField(epile_, d.EPILE);
  return true;
}

// ---------------------------------------------------------------------------------------
// TLoadingDialog

TLoadingDialog::TLoadingDialog(DialogHost& host, const QString& caption, const QString& valueCaption,
                               const QString& valueUnits, bool factorFollowsLoading, QWidget* parent)
    : TFieldDialog(host, parent), factorFollowsLoading_(factorFollowsLoading) {
  setWindowTitle(caption);
  // Uses NewField defaults: no upper limit, no hint, edits mark the project as changed.
  value_ = NewField(valueCaption, valueUnits);
  // The factor is part of the loading type, which does not mark the project as changed.
  factor_ = NewField(QStringLiteral("&Reduction factor for uplift loading"), {}, 1.0, {}, false);
  // Shown until a load finds uplift and puts RCYCL in the field.
  factor_->SetNumber(1.0);

  auto* group = new QGroupBox(QStringLiteral("Type of Loading"), this);
  compression_ = new QRadioButton(QStringLiteral("C&ompression"), group);
  uplift_ = new QRadioButton(QStringLiteral("&Uplift "), group);
  compression_->setChecked(true);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(compression_);
  groupLayout->addWidget(uplift_);
  // toggled fires for both selecting and deselecting uplift, so the factor's enabled state follows
  // either change.
  connect(uplift_, &QRadioButton::toggled, this, [this] { UpdateFactor(); });

  auto* grid = new QGridLayout(this);
  AddFieldRow(grid, 0, value_);
  grid->addWidget(group, 1, 0, 1, 2);
  AddFieldRow(grid, 2, factor_);
  // Sets the initial enabled state; setChecked before the connect emitted nothing this dialog
  // handles.
  UpdateFactor();
}

void TLoadingDialog::UpdateFactor() {
  // Without factorFollowsLoading the field keeps its enabled state regardless of the loading type.
  if (factorFollowsLoading_) factor_->setEnabled(uplift_->isChecked());
}

void TLoadingDialog::LoadFromModel() {
  if (SkipLoad()) return;
  ApplyUnits();
  const auto& d = project().data;
  value_->SetNumber(StoredValue());
  // KCYCL 1 means compression; any other value is shown as uplift. With compression the factor
  // field keeps its previous text.
  if (d.KCYCL == 1) {
    compression_->setChecked(true);
  } else {
    uplift_->setChecked(true);
    factor_->SetNumber(d.RCYCL);
  }
  // Needed when the selection did not change, because toggled is then not emitted.
  UpdateFactor();
}

bool TLoadingDialog::StoreToModel() {
  if (StorePending() || !ActiveFieldOK()) return StoreFailed();
  StoreSucceeded();
  auto& d = project().data;
  // StoredValue returns a reference into the project data, so the field writes the model value
  // directly.
  StoreField(value_, StoredValue());
  // Example: in the length dialog, storing PD = 40 sets LPD to 0; a stored 0 or negative PD leaves
  // LPD as it is. A field that did not evaluate leaves the old value, which still clears the other
  // if positive.
  if (StoredValue() > 0) OtherValue() = 0;
  if (uplift_->isChecked()) {
    d.KCYCL = 2;
    StoreField(factor_, d.RCYCL);
  } else {
    d.KCYCL = 1;
    // With compression RCYCL is always reset to 1.0, whatever the factor field holds.
    d.RCYCL = 1.0;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// TfrmPenetration, TfrmDesignLoad

TfrmPenetration::TfrmPenetration(DialogHost& host, QWidget* parent)
    : TLoadingDialog(host, QStringLiteral("Drilled Shaft Length"), QStringLiteral("Enter the proposed &length"),
                     QStringLiteral("L2"), true, parent) {}

TfrmPenetration* TfrmPenetration::Open(DialogHost& host) { return OpenChild(gPenetration, host); }
TfrmPenetration* TfrmPenetration::Instance() { return gPenetration; }
// The two loading dialogs write opposite members: this one PD and clears LPD, the design load the
// reverse.
double& TfrmPenetration::StoredValue() { return project().data.PD; }
double& TfrmPenetration::OtherValue() { return project().data.LPD; }

TfrmDesignLoad::TfrmDesignLoad(DialogHost& host, QWidget* parent)
    : TLoadingDialog(host, QStringLiteral("Specification of Design Load"), QStringLiteral("Enter the &design load"),
                     QStringLiteral("F2"), false, parent) {}

TfrmDesignLoad* TfrmDesignLoad::Open(DialogHost& host) { return OpenChild(gDesignLoad, host); }
TfrmDesignLoad* TfrmDesignLoad::Instance() { return gDesignLoad; }
double& TfrmDesignLoad::StoredValue() { return project().data.LPD; }
double& TfrmDesignLoad::OtherValue() { return project().data.PD; }

// ---------------------------------------------------------------------------------------
// TfrmSafetyFactor

TfrmSafetyFactor::TfrmSafetyFactor(DialogHost& host, QWidget* parent) : TFieldDialog(host, parent) {
  setWindowTitle(QStringLiteral("Factor of Safety (F.S.)"));
  // No units, no upper limit and no hint for either factor.
  fst_ = NewField(QStringLiteral("The F.S. applied to the ultimate &side friction"));
  fsb_ = NewField(QStringLiteral("The F.S. applied to the ultimate &base capacity"));
  auto* grid = new QGridLayout(this);
  AddFieldRow(grid, 0, fst_);
  AddFieldRow(grid, 1, fsb_);
}

TfrmSafetyFactor* TfrmSafetyFactor::Open(DialogHost& host) { return OpenChild(gSafetyFactor, host); }
TfrmSafetyFactor* TfrmSafetyFactor::Instance() { return gSafetyFactor; }

void TfrmSafetyFactor::LoadFromModel() {
  if (SkipLoad()) return;
  ApplyUnits();
  fst_->SetNumber(project().data.FST);
  fsb_->SetNumber(project().data.FSB);
}

bool TfrmSafetyFactor::StoreToModel() {
  if (StorePending() || !ActiveFieldOK()) return StoreFailed();
  StoreSucceeded();
  StoreField(fst_, project().data.FST);
  StoreField(fsb_, project().data.FSB);
  return true;
}

// ---------------------------------------------------------------------------------------
// TfrmWaterDepth

TfrmWaterDepth::TfrmWaterDepth(DialogHost& host, QWidget* parent) : TFieldDialog(host, parent) {
  setWindowTitle(QStringLiteral("Water Table"));
  // Depth field with length units and no upper limit.
  wtd_ = NewField(QStringLiteral("&Depth of water table"), QStringLiteral("L2"));
  auto* grid = new QGridLayout(this);
  AddFieldRow(grid, 0, wtd_);
}

TfrmWaterDepth* TfrmWaterDepth::Open(DialogHost& host) { return OpenChild(gWaterDepth, host); }
TfrmWaterDepth* TfrmWaterDepth::Instance() { return gWaterDepth; }

void TfrmWaterDepth::LoadFromModel() {
  if (SkipLoad()) return;
  ApplyUnits();
  wtd_->SetNumber(project().data.WTD);
}

bool TfrmWaterDepth::StoreToModel() {
  if (StorePending() || !ActiveFieldOK()) return StoreFailed();
  StoreSucceeded();
  StoreField(wtd_, project().data.WTD);
  return true;
}

// ---------------------------------------------------------------------------------------
// TfrmScourDepth

TfrmScourDepth::TfrmScourDepth(DialogHost& host, QWidget* parent) : TFieldDialog(host, parent) {
  setWindowTitle(QStringLiteral("Scour Depth"));
  scour_ = NewField(QStringLiteral("&Scour depth below the ground surface"), QStringLiteral("L2"),
                    settings::kScourDepthMax, QStringLiteral("0: no scour"));
  // The lower limit 0 makes Acceptable refuse negative depths.
  scour_->SetMinVal(0);
  auto* grid = new QGridLayout(this);
  AddFieldRow(grid, 0, scour_);
  // Created without a parent; adding it to the grid makes this dialog its parent.
  note_ = new QLabel;
  note_->setWordWrap(true);
  grid->addWidget(note_, 1, 0, 1, 3);
}

TfrmScourDepth* TfrmScourDepth::Open(DialogHost& host) { return OpenChild(gScourDepth, host); }
TfrmScourDepth* TfrmScourDepth::Instance() { return gScourDepth; }

void TfrmScourDepth::LoadFromModel() {
  if (SkipLoad()) return;
  ApplyUnits();
  scour_->SetNumber(project().data.ScourDepth);
  // Rebuilt on every load so the note follows the project's method set.
  note_->setText(project().data.MethodSet == settings::MethodSet::kGec10_2018
                     ? QStringLiteral("GEC-10 2018 method set: no side resistance above the scour depth and no "
                                      "base resistance at or above it; below it side and base on the effective "
                                      "stress after scour, (N1)60 and OCR on the stress before scour.")
                     : QStringLiteral("Used by the GEC-10 2018 method set only (Data > Computation Methods); "
                                      "the FHWA 1999 methods ignore it."));
}

bool TfrmScourDepth::StoreToModel() {
  if (StorePending() || !ActiveFieldOK()) return StoreFailed();
  StoreSucceeded();
  StoreField(scour_, project().data.ScourDepth);
  return true;
}

// TDlgReportInfo

namespace {

// A text field holds what the project file keeps of a text: at most kMaxTextLength bytes in
// UTF-8 (typing or pasting beyond is refused). A text read from the file is within it.
class TFileTextLimit : public QValidator {
 public:
  using QValidator::QValidator;
  // Counts UTF-8 bytes, not characters: each "é" uses two. Returning Invalid makes the line edit
  // refuse the keystroke or paste.
  State validate(QString& input, int&) const override {
    return static_cast<std::size_t>(input.toUtf8().size()) <= settings::kMaxTextLength ? Acceptable : Invalid;
  }
};

}  // namespace

TDlgReportInfo::TDlgReportInfo(DialogHost& host, QWidget* parent) : TFieldDialog(host, parent) {
  setWindowTitle(QStringLiteral("Report Information"));
  auto* layout = new QVBoxLayout(this);
  auto* document = new QGroupBox(QStringLiteral("Document control (title block and page headers)"), this);
  auto* grid = new QGridLayout(document);
  int row = 0;
  // One line per entry of kDocumentFields, in the same order, so texts_[i] pairs with
  // kDocumentFields[i].member in load and store.
  for (const settings::DocumentField& f : settings::kDocumentFields) {
    auto* edit = new QLineEdit(document);
    // The validator is parented to its line edit and is destroyed with it.
    edit->setValidator(new TFileTextLimit(edit));
    edit->setMinimumWidth(320);
    // Buddy lets the label's mnemonic move the focus to its line.
    auto* label = new QLabel(QString::fromUtf8(f.label.data(), static_cast<qsizetype>(f.label.size())) + QStringLiteral(":"), document);
    label->setBuddy(edit);
    // These plain text lines are not made by NewField, so they mark changes through their own
    // connection and are not among fields_.
    connect(edit, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    texts_.push_back(edit);
    ++row;
  }
  layout->addWidget(document);
  auto* loads = new QGroupBox(QStringLiteral("Loads for the checks (0: none)"), this);
  auto* lg = new QGridLayout(loads);
  service_ = NewField(QStringLiteral("&Service load (unfactored; ASD and the movement)"), QStringLiteral("F2"), settings::kLoadMax);
  factored_ = NewField(QStringLiteral("&Factored load (LRFD)"), QStringLiteral("F2"), settings::kLoadMax);
  movement_ = NewField(QStringLiteral("&Tolerable head movement at the service load"), QStringLiteral("L"), settings::kMovementMax);
  // The lower limit 0 refuses negative loads and movements.
  for (TDataEdit* f : {service_, factored_, movement_}) f->SetMinVal(0);
  AddFieldRow(lg, 0, service_);
  AddFieldRow(lg, 1, factored_);
  AddFieldRow(lg, 2, movement_);
  layout->addWidget(loads);
}

TDlgReportInfo* TDlgReportInfo::Open(DialogHost& host) { return OpenChild(gReportInfo, host); }
TDlgReportInfo* TDlgReportInfo::Instance() { return gReportInfo; }

void TDlgReportInfo::LoadFromModel() {
  if (SkipLoad()) return;
  ApplyUnits();
  const settings::DocumentFields& doc = project().data.Document;
  for (std::size_t i = 0; i < texts_.size(); ++i)
    texts_[i]->setText(OneLine(QString::fromStdString(doc.*settings::kDocumentFields[i].member)));
  const settings::DesignLoads& l = project().data.Loads;
  // An absent value is shown as 0, the "none" of the group title.
  service_->SetNumber(l.service.value_or(0));
  factored_->SetNumber(l.factored.value_or(0));
  movement_->SetNumber(l.tolerable_movement.value_or(0));
}

bool TDlgReportInfo::StoreToModel() {
  if (StorePending() || !ActiveFieldOK()) return StoreFailed();
  StoreSucceeded();
  settings::DocumentFields& doc = project().data.Document;
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    std::string& target = doc.*settings::kDocumentFields[i].member;
    const QString shown = OneLine(QString::fromStdString(target));
    // Compared with the one-line form the field showed, so an unedited text keeps its line breaks.
    if (texts_[i]->text() != shown) target = texts_[i]->text().toStdString();
  }
  settings::DesignLoads& l = project().data.Loads;
  // Text that does not evaluate leaves the value; a positive finite value sets it; 0 (or any
  // non-positive) clears it. Example: entering 0 for the service load resets it to none.
  const auto store = [](const TDataEdit* field, std::optional<double>& target) {
    double v = 0;
    if (!field->TryNumber(v)) return;
    if (v > 0 && std::isfinite(v)) target = v;
    else target.reset();
  };
  store(service_, l.service);
  store(factored_, l.factored);
  store(movement_, l.tolerable_movement);
  return true;
}

}  // namespace korva::dialogs
