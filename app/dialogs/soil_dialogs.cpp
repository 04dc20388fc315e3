/*
 * Implements the soil-layer table window and the parameter dialog for a single layer.
 * TDlgSoilLayers keeps a display-only QTableWidget whose item texts are the working copy of table
 * D, with an Edit button, a type combo and a TDataEdit laid over each cell. Field validation
 * writes typed values into the item texts, StoreToModel moves the texts into D, and LoadFromModel
 * rebuilds texts and overlays from D. Add, insert and delete commit pending entries first; they
 * and type changes then change D and the grid together and record the change. TDlgSoils shows one
 * page per soil family for a layer's parameter table and is run through Edit, application-modal
 * until it is destroyed.
 */
#include "soil_dialogs.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "data_edit.h"
#include "evaluator.h"

namespace korva::dialogs {

using controls::TDataEdit;
using project::ColumnKind;
using project::TGridTable;

namespace {

// ---------------------------------------------------------------------------------------
// Cell access that tolerates tables of another shape (a project from an older file, a
// layer without parameter table): missing cells read as 0 and are not written.

constexpr double kIntMin = static_cast<double>(std::numeric_limits<int>::min());
// Both bounds are doubles so that clamping happens before the conversion to int; BuildPage also
// uses them as the limits of integer entry fields.
constexpr double kIntMax = static_cast<double>(std::numeric_limits<int>::max());

// Nearest whole number, halves to the even neighbour, kept inside the 32-bit range.
int RoundHalfEven(double v) {
  // NaN would pass std::clamp unchanged and has no int value, so it maps to 0.
  if (std::isnan(v)) return 0;
  double r = std::round(v);
  // Exact halves are replaced by twice the rounded half: 2.5 gives 2*round(1.25) = 2, 3.5 gives
  // 2*round(1.75) = 4, and -2.5 gives -2, whereas std::round alone moves every half away from
  // zero.
  if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
  // The clamp runs in double, so a value beyond the int range, such as 1e12, becomes the int
  // maximum instead of an undefined conversion.
  return static_cast<int>(std::clamp(r, kIntMin, kIntMax));
}

// Enum columns hold integer codes and are read and written like Int columns.
bool IsIntegerColumn(const TGridTable& t, int col) {
  const ColumnKind k = t.GetColumn(col).Kind();
  return k == ColumnKind::Int || k == ColumnKind::Enum;
}

// Reads any numeric cell as a double. A null table, a missing cell, a non-numeric column kind or
// an exception from the table all give 0, so callers can read old or partial tables without their
// own checks.
double CellNumber(const TGridTable* t, int col, int row) {
  if (!t || !t->CellExists(col, row)) return 0;
  try {
    switch (t->GetColumn(col).Kind()) {
      case ColumnKind::Int:
      case ColumnKind::Enum: return t->GetIntValue(col, row);
      case ColumnKind::Float: return t->GetFloatValue(col, row);
      default: return 0;
    }
  } catch (const std::exception&) {
    return 0;
  }
}

// Writes v only into an existing numeric cell. Integer and enum columns get it rounded
// half-to-even and float columns get it unchanged; a null table, a missing cell or any other kind
// leaves the table untouched.
void SetCellNumber(TGridTable* t, int col, int row, double v) {
  if (!t || !t->CellExists(col, row)) return;
  try {
    if (IsIntegerColumn(*t, col)) t->SetIntValue(col, row, RoundHalfEven(v));
    else if (t->GetColumn(col).Kind() == ColumnKind::Float) t->SetFloatValue(col, row, v);
  } catch (const std::exception&) {
    // A cell of an unexpected kind keeps its value.
  }
}

// A grid text as a number; false when it is not one.
bool TextNumber(const QString& text, double& v) {
  // The text is evaluated by the project's expression evaluator, not parsed as a bare literal. An
  // infinite or NaN result counts as not a number, as does any exception from evaluation.
  try {
    v = project::EvaluateExpression(text.toStdString());
    return std::isfinite(v);
  } catch (const std::exception&) {
    return false;
  }
}

// Uses FormatGeneral with 8 digits by default; LoadFromModel and StoreToModel use the same
// default, so StoreToModel's comparison of unchanged texts matches.
QString Format(double v, int digits = 8) { return QString::fromStdString(project::FormatGeneral(v, digits)); }

// ---------------------------------------------------------------------------------------
// Values carried over when a layer changes its soil type. Each slot is a quantity that
// several parameter tables hold, possibly in different columns.

enum Slot {
  // The slots index both KeptValues and SlotColumns; kSlotCount must stay last because it sizes
  // those arrays.
  kSlotUnitWeight,
  kSlotBlowCount,
  kSlotFrictionAngle,
  kSlotKo,
  kSlotBeta,
  kSlotMethod,  // sand method or weak-rock interface condition
  kSlotInterfaceAngle,
  kSlotCohesion,
  kSlotAlpha,
  kSlotNc,
  kSlotRockStrength,
  kSlotConcreteStrength,
  kSlotSpacing,
  kSlotThickness,
  kSlotFifth,
  kSlotSixth,
  kSlotRQD,
  kSlotPoisson,
  kSlotSlump,
  kSlotCount
};

using SlotColumns = std::array<int, kSlotCount>;

// The column of each slot in the parameter table of a soil type (-1: the type has none).
SlotColumns ColumnsOf(int type) {
  using namespace project;
  // Every slot starts at -1, so a type lists only the quantities it holds; an unknown type code
  // gets an all -1 map and carries nothing over.
  SlotColumns c;
  c.fill(-1);
  switch (type) {
    // Example: sand to clay carries unit weight and blow counts, the only slots both types map,
    // while sand's Ko, Beta, friction angle, method and interface angle are dropped.
    case kSoilSand:
      c[kSlotUnitWeight] = kSandUnitWeight;
      c[kSlotBlowCount] = kSandBlowCounts;
      c[kSlotFrictionAngle] = kSandFrictionAngle;
      c[kSlotKo] = kSandKo;
      c[kSlotBeta] = kSandBeta;
      c[kSlotMethod] = kSandMethod;
      c[kSlotInterfaceAngle] = kSandInterfaceAngle;
      break;
    // Clay and shale use the same column constants, as do the two strong-rock types and the two
    // Rollins types.
    case kSoilClay:
    case kSoilShale:
      c[kSlotUnitWeight] = kClayUnitWeight;
      c[kSlotBlowCount] = kClayBlowCounts;
      c[kSlotCohesion] = kClayCohesion;
      c[kSlotAlpha] = kClayAlpha;
      c[kSlotNc] = kClayNc;
      break;
    case kSoilStrongRock:
    case kSoilNewStrongRock:
      c[kSlotRockStrength] = kRockCompressiveStrength;
      c[kSlotConcreteStrength] = kRockConcreteStrength;
      c[kSlotSpacing] = kRockDiscontinuitySpacing;
      c[kSlotThickness] = kRockDiscontinuityThickness;
      c[kSlotFifth] = kRockSocketDiameter;
      c[kSlotSixth] = kRockElasticModulus;
      c[kSlotRQD] = kRockRQD;
      break;
    case kSoilGravel:
      c[kSlotUnitWeight] = kGravelUnitWeight;
      c[kSlotBlowCount] = kGravelBlowCounts;
      c[kSlotFifth] = kGravelYoungsModulus;
      c[kSlotSixth] = kGravelSocketDiameter;
      c[kSlotPoisson] = kGravelPoisson;
      break;
    case kSoilWeakRock:
      c[kSlotMethod] = kWeakRockInterfaceCondition;
      c[kSlotInterfaceAngle] = kWeakRockInterfaceFriction;
      c[kSlotRockStrength] = kWeakRockCompressiveStrength;
      c[kSlotFifth] = kWeakRockSocketDiameter;
      c[kSlotSixth] = kWeakRockElasticModulus;
      c[kSlotRQD] = kWeakRockRQD;
      c[kSlotSlump] = kWeakRockConcreteSlump;
      break;
    case kSoilGravellySand:
    case kSoilRollinsGravel:
      c[kSlotUnitWeight] = kRollinsUnitWeight;
      c[kSlotBlowCount] = kRollinsBlowCounts;
      c[kSlotBeta] = kRollinsBeta;
      break;
    default: break;
  }
  return c;
}

// The method or condition codes a type accepts (sand 1..3, weak rock 1..4).
bool ValidMethodFor(int type, int value) {
  // Types other than sand and weak rock map no method slot, so they accept no method value.
  if (type == project::kSoilSand) return value >= 1 && value <= 3;
  if (type == project::kSoilWeakRock) return value >= 1 && value <= 4;
  return false;
}

// Top and bottom values (rows 0 and 1) for each slot. filled marks the slots read from the old
// table, so GiveValues writes no others.
struct KeptValues {
  std::array<std::array<double, 2>, kSlotCount> value{};
  std::array<bool, kSlotCount> filled{};
};

// Reads rows 0 and 1 of each column the old type maps. With a null table nothing is marked filled,
// and GiveValues then writes nothing.
KeptValues KeepValues(int type, const TGridTable* table) {
  KeptValues kept;
  const SlotColumns cols = ColumnsOf(type);
  for (int s = 0; s < kSlotCount; ++s) {
    if (cols[s] < 0 || !table) continue;
    kept.filled[s] = true;
    for (int r = 0; r < 2; ++r) kept.value[s][r] = CellNumber(table, cols[s], r);
  }
  return kept;
}

// Writes the kept values into a fresh table. Slots the old type did not have stay at the
// new table's defaults; in particular a sand method or weak-rock condition is taken only
// when it is valid for the new type, so the new table keeps its default 1 otherwise.
void GiveValues(const KeptValues& kept, int type, TGridTable* table) {
  // Writes each filled slot that the new type also maps; SetCellNumber rounds the value for
  // integer columns and skips cells the fresh table lacks.
  const SlotColumns cols = ColumnsOf(type);
  for (int s = 0; s < kSlotCount; ++s) {
    if (cols[s] < 0 || !kept.filled[s]) continue;
    for (int r = 0; r < 2; ++r) {
      const double v = kept.value[s][r];
      // The check is made per row: a weak-rock condition of 4 on top and 2 at the bottom, moved to
      // sand (which accepts 1..3), leaves the top at the default and carries the bottom 2.
      if (s == kSlotMethod && !ValidMethodFor(type, static_cast<int>(v))) continue;
      SetCellNumber(table, cols[s], r, v);
    }
  }
}

// The open soil-layers and layer-data dialogs. A QPointer clears itself when its object is
// deleted, and the close events clear these two earlier.
QPointer<TDlgSoilLayers> gSoilLayers;
QPointer<TDlgSoils> gSoils;

// Minimum pixel widths of the seven grid columns, in order. LoadFromModel widens any column whose
// header needs more room and uses only the first five without LRFD.
constexpr int kGridWidths[] = {90, 207, 94, 106, 106, 100, 100};

}  // namespace

// =======================================================================================
// TDlgSoilLayers

TDataDialog* TDlgSoilLayers::Open(DialogHost& host) {
  // An existing dialog is brought forward instead of a second one being made: through the MDI area
  // when it sits in a subwindow, otherwise as its own window.
  if (gSoilLayers) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(gSoilLayers->parentWidget()); sub && host.mdi)
      host.mdi->setActiveSubWindow(sub);
    else
      gSoilLayers->activateWindow();
    return gSoilLayers;
  }
  // The constructor registers the new dialog in gSoilLayers.
  auto* dlg = new TDlgSoilLayers(host);
  if (host.mdi) {
    // With an MDI area the dialog goes to ShowChild; without one it is loaded and shown here as a
    // plain window.
    ShowChild(dlg);
  } else {
    dlg->LoadFromModel();
    dlg->show();
  }
  return dlg;
}

TDlgSoilLayers* TDlgSoilLayers::Instance() { return gSoilLayers; }

TDlgSoilLayers::TDlgSoilLayers(DialogHost& host, QWidget* parent) : TDataDialog(host, parent) {
  gSoilLayers = this;
  setWindowTitle("Soill Layers");
  // By default askYesNo asks with a Yes/No message box titled like the window; DeleteLayer treats
  // a missing askYesNo as a No.
  askYesNo = [this](const QString& text) {
    return QMessageBox::question(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };

  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox("Layers Definition");
  auto* groupLayout = new QVBoxLayout(group);
  // The table serves only as display and text store, with no editing, selection or focus of its
  // own; the widgets AppendGridRow places in its cells take the input. LoadFromModel creates its
  // columns.
  grid_ = new QTableWidget(0, 0);
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->setFocusPolicy(Qt::NoFocus);
  // The height is fixed, so additional layers scroll inside the grid instead of making the dialog
  // taller.
  grid_->setFixedHeight(186);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  groupLayout->addWidget(grid_);

  auto* buttons = new QHBoxLayout;
  insert_ = new QPushButton("Insert Layer");
  add_ = new QPushButton("Add Layer");
  delete_ = new QPushButton("Delete Layer");
  confirm_ = new QCheckBox("Confirm Deletion");
  // Deletion asks for confirmation until the user unchecks this box.
  confirm_->setChecked(true);
  for (QWidget* w : {static_cast<QWidget*>(insert_), static_cast<QWidget*>(add_), static_cast<QWidget*>(delete_),
                     static_cast<QWidget*>(confirm_)})
    buttons->addWidget(w);
  buttons->addStretch();
  groupLayout->addLayout(buttons);
  layout->addWidget(group);

  for (const char* note : {"Notes:", "* Bottom of last layer must be deeper than the shaft bottom plus two pile diameters.",
                           "** If entries are left as zero, the program assumes no limits in side friction and end "
                           "bearing computed by the program",
                           "** Use a very small number (e.g. 0.001) for layers where load transfer should be ignored."}) {
    auto* label = new QLabel(note);
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  auto* closeRow = new QHBoxLayout;
  close_ = new QPushButton("Close");
  closeRow->addStretch();
  closeRow->addWidget(close_);
  layout->addLayout(closeRow);

  connect(add_, &QPushButton::clicked, this, [this] { AddLayer(); });
  connect(insert_, &QPushButton::clicked, this, [this] { InsertLayer(); });
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteLayer(); });
  // When the dialog sits in an MDI subwindow, closing goes through that subwindow so the frame
  // closes with it; otherwise the dialog closes itself.
  connect(close_, &QPushButton::clicked, this, [this] {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
  });
}

TDlgSoilLayers::~TDlgSoilLayers() = default;

void TDlgSoilLayers::closeEvent(QCloseEvent* e) {
  TDataDialog::closeEvent(e);
  // Closed means gone, even before the deferred deletion has run.
  if (e->isAccepted() && gSoilLayers == this) gSoilLayers = nullptr;
}

QString TDlgSoilLayers::ChangeCaption() const { return QStringLiteral("Soil Layer Data"); }

bool TDlgSoilLayers::CommitEntries() {
  // The focus layer is saved before Commit and restored once it succeeds, since a store through
  // StoreToModel sets focusLayer_ to 0; without this, Insert and Delete would act on the first
  // layer instead of the one last used.
  const int layer = focusLayer_;
  if (!Commit()) {
    storeRefused_ = false;  // the grid stays as it is; nothing to keep for an activation
    return false;
  }
  focusLayer_ = layer;
  return true;
}

// An NLRFD of 1 switches the grid to seven columns with the two resistance factors; any other
// value gives five.
bool TDlgSoilLayers::Lrfd() const { return host_.project && host_.project->data.NLRFD == 1; }

void TDlgSoilLayers::Inform(const QString& text) {
  const TMessageSubject subject(this);  // the box belongs over this dialog
  // Messages go to the host's information callback when it is set, otherwise to TDataEdit's
  // default; with neither, the text is not shown.
  if (host_.information) host_.information(text);
  else if (TDataEdit::DefaultInformation) TDataEdit::DefaultInformation(this, text);
}

int TDlgSoilLayers::LayerCount() const { return grid_->rowCount(); }

void TDlgSoilLayers::SetFocusLayer(int layer) {
  // Indexes outside the current layers are ignored, which keeps focusLayer_ valid.
  if (layer >= 0 && layer < LayerCount()) focusLayer_ = layer;
}

QString TDlgSoilLayers::CellText(int layer, int gridCol) const {
  // A row or column without an item reads as an empty string.
  const QTableWidgetItem* item = grid_->item(layer, gridCol);
  return item ? item->text() : QString();
}

void TDlgSoilLayers::SetCellText(int layer, int gridCol, const QString& text) {
  // Writes only into an existing item; a missing cell is left alone.
  if (QTableWidgetItem* item = grid_->item(layer, gridCol)) item->setText(text);
}

QPushButton* TDlgSoilLayers::EditButton(int layer) const {
  // A layer out of range gives null here, as it does in TypeBox and Field.
  return layer >= 0 && layer < static_cast<int>(rows_.size()) ? rows_[layer].edit : nullptr;
}

QComboBox* TDlgSoilLayers::TypeBox(int layer) const {
  return layer >= 0 && layer < static_cast<int>(rows_.size()) ? rows_[layer].type : nullptr;
}

TDataEdit* TDlgSoilLayers::Field(int layer, int gridCol) const {
  // fields is indexed by grid column minus kGridDepth, so only the numeric columns from depth
  // through the LRFD end-bearing column are accepted.
  if (layer < 0 || layer >= static_cast<int>(rows_.size()) || gridCol < kGridDepth || gridCol > kGridLrfdEnd)
    return nullptr;
  return rows_[layer].fields[gridCol - kGridDepth];
}

bool TDlgSoilLayers::ActiveFieldOK() {
  auto* field = qobject_cast<TDataEdit*>(focusWidget());
  // Only a focused TDataEdit inside this dialog is checked; focus elsewhere or on another kind of
  // widget passes. A refusal is recorded through SetRefusedEntry.
  const bool ok = !field || !isAncestorOf(field) || field->CloseQuery();
  if (!ok) SetRefusedEntry(field);
  return ok;
}

void TDlgSoilLayers::BuildHeaders() {
  // An fUnits of 2 selects the SI captions; any other value selects the foot-pound ones.
  const bool si = host_.project && host_.project->data.fUnits == 2;
  const QString stress = si ? "       (kN/m^2)    " : "       (lb/ft^2)    ";
  QStringList headers = {"  Layer ", " Soil Type ",
                         QString("Depth at Bottom * \n") + (si ? " of each layer (m) " : " of each layer (ft) "),
                         "Max. Side Friction ** \n" + stress, "Max. End Bearing ** \n" + stress};
  // The LRFD headings are added only in LRFD mode, which matches the seven columns LoadFromModel
  // creates in that mode.
  if (Lrfd()) headers << "LRFD Res. Factor\n (Side Friction) " << "LRFD Res. Factor\n (End Bearing) ";
  grid_->setHorizontalHeaderLabels(headers);
}

void TDlgSoilLayers::AppendGridRow() {
  // Every cell gets an empty item first: the item texts are what LoadFromModel fills and
  // StoreToModel reads, while the widgets over them only show and edit.
  const int r = grid_->rowCount();
  grid_->insertRow(r);
  grid_->setRowHeight(r, 25);
  for (int c = 0; c < grid_->columnCount(); ++c) grid_->setItem(r, c, new QTableWidgetItem);

  RowControls rc;
  rc.edit = new QPushButton;
  // The lambdas capture the row index by value. Rows are never reordered, since Insert and Delete
  // move texts and rows are added or removed only at the end, so the widgets of row r keep
  // addressing row r.
  connect(rc.edit, &QPushButton::clicked, this, [this, r] { EditLayer(r); });
  grid_->setCellWidget(r, kGridEdit, rc.edit);

  rc.type = new QComboBox;
  for (std::string_view name : project::kSoilTypeNames)
    rc.type->addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
  // The combo entries follow kSoilTypeNames, so index i stands for type code i + 1; activated is
  // emitted only on a user choice, not on setCurrentIndex.
  connect(rc.type, &QComboBox::activated, this, [this, r](int index) { ChangeSoilType(r, index + 1); });
  grid_->setCellWidget(r, kGridType, rc.type);

  // One TDataEdit per numeric column, without a caption label of its own; its row and column are
  // also kept in dynamic properties.
  for (int c = kGridDepth; c < grid_->columnCount(); ++c) {
    auto* field = new TDataEdit;
    field->SetEditLabel(nullptr);
    field->setProperty("gridRow", r);
    field->setProperty("gridCol", c);
    field->information = [this](const QString& text) { Inform(text); };
    // textEdited fires only when the user types, so edited_ marks the values changed since the
    // last layout; the size check ignores a row whose flags no longer exist.
    connect(field, &QLineEdit::textEdited, this, [this, r, c] {
      if (r < static_cast<int>(edited_.size())) edited_[r][c - kGridDepth] = true;
    });
    connect(field, &TDataEdit::entered, this, [this, r] { FieldEntered(r); });
    connect(field, &TDataEdit::validated, this, [this, r, c](bool ok) { FieldValidated(r, c, ok); });
    grid_->setCellWidget(r, c, field);
    rc.fields[c - kGridDepth] = field;
  }
  // rows_ and edited_ grow and shrink in step with the grid's rows; each path in this file that
  // adds or removes a grid row updates both.
  rows_.push_back(rc);
  edited_.push_back({});
}

void TDlgSoilLayers::FieldEntered(int layer) {
  if (layer < LayerCount()) focusLayer_ = layer;
}

void TDlgSoilLayers::FieldValidated(int layer, int gridCol, bool ok) {
  // Signals can arrive for a row beyond the current layers, and those are ignored.
  if (layer >= LayerCount() || layer >= static_cast<int>(rows_.size())) return;
  focusLayer_ = layer;
  bool& edited = edited_[layer][gridCol - kGridDepth];
  double v = 0;
  // Nothing is written when the field failed validation, was not typed into, or holds no number,
  // so an unedited field leaves the grid text exactly as it was loaded.
  if (!ok || !edited || !rows_[layer].fields[gridCol - kGridDepth]->TryNumber(v)) return;
  // The value as the field shows it goes to the grid.
  SetCellText(layer, gridCol, Format(v, 15));
  // Clearing the flag keeps a later validation without typing from rewriting the text.
  edited = false;
}

void TDlgSoilLayers::MoveGridRow(int from, int to) {
  // Copies the type and numeric texts of one row into another, starting at kGridType so the Edit
  // column is skipped; the widgets stay in place and LayOutOverlays refreshes them.
  for (int c = kGridType; c < grid_->columnCount(); ++c) SetCellText(to, c, CellText(from, c));
  edited_[to] = edited_[from];
}

void TDlgSoilLayers::SetNewLayerTexts(int layer) {
  // A fresh row reads type code 1, zero depth and limits, and 1 in the LRFD columns, the same
  // depth, limits and factors that InitLayer puts into D.
  SetCellText(layer, kGridType, "1");
  for (int c = kGridDepth; c <= kGridEndBearing; ++c) SetCellText(layer, c, "0");
  for (int c = kGridLrfdSide; c < grid_->columnCount(); ++c) SetCellText(layer, c, "1");
  edited_[layer] = {};
}

void TDlgSoilLayers::LayOutOverlays() {
  // Pushes the item texts into the overlay widgets: numbered button captions, the type combo and
  // the fields. A type code outside 1..kSoilTypeCount shows the first type, and a text that is not
  // a number is shown as it stands.
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    RowControls& rc = rows_[r];
    rc.edit->setText(QString("Edit Layer %1").arg(r + 1));
    const int code = CellText(r, kGridType).toInt();
    rc.type->setCurrentIndex(code >= 1 && code <= project::kSoilTypeCount ? code - 1 : 0);
    for (int c = kGridDepth; c < grid_->columnCount(); ++c) {
      TDataEdit* field = rc.fields[c - kGridDepth];
      if (!field) continue;
      double v = 0;
      if (TextNumber(CellText(r, c), v)) field->SetNumber(v);
      else field->setText(CellText(r, c));
    }
    // The widgets now equal the texts, so no field counts as edited.
    edited_[r] = {};
  }
}

void TDlgSoilLayers::UpdateButtons() {
  const int n = LayerCount();
  add_->setEnabled(n < kMaxSoilLayers);
  // Inserting makes one more layer as well.
  insert_->setEnabled(n >= 1 && n < kMaxSoilLayers);
  delete_->setEnabled(n >= 1);
}

void TDlgSoilLayers::WarnAboutLayerCount(int before) {
  const int n = LayerCount();
  // Warns only when this change crosses the limit: going from kMaxAnalysedLayers layers to one
  // more warns once, and further additions above the limit stay silent.
  if (before <= kMaxAnalysedLayers && n > kMaxAnalysedLayers)
    Inform(QString("The profile now has %1 soil layers, but the analysis takes at most %2 layers.\r"
                   "A project with more than %2 layers is refused when the analysis is run.")
               .arg(n)
               .arg(kMaxAnalysedLayers));
}

void TDlgSoilLayers::LoadFromModel() {
  // storeRefused_ is set by a refused StoreToModel. This load uses it up once, so the next load
  // reads D again.
  if (storeRefused_) {
    // The grid holds entries D does not have; keep them for correction.
    storeRefused_ = false;
    return;
  }
  // Seven columns in LRFD mode and five otherwise. A change in the count drops every row, because
  // AppendGridRow makes each row's widgets only for the columns present at that time.
  const int columns = Lrfd() ? 7 : 5;
  const bool resized = grid_->columnCount() != columns;
  if (resized) {
    grid_->setRowCount(0);
    rows_.clear();
    edited_.clear();
    grid_->setColumnCount(columns);
  }
  // The headers are rebuilt on every load, so a change of units shows at once.
  BuildHeaders();
  if (resized) {
    // The columns are at least as wide as their headings need in the current font.
    int width = 0;
    for (int c = 0; c < columns; ++c) {
      const int w = std::max(kGridWidths[c], grid_->horizontalHeader()->sectionSizeHint(c));
      grid_->setColumnWidth(c, w);
      width += w;
    }
    // The grid's fixed width is the column sum plus both frame borders, the width of a vertical
    // scroll bar and 4 pixels.
    grid_->setFixedWidth(width + 2 * grid_->frameWidth() + grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    // The size hints are cached until the next layout pass; the window is sized before it.
    if (QWidget* group = grid_->parentWidget(); group && group->layout()) {
      group->layout()->invalidate();
      group->updateGeometry();
    }
    layout()->invalidate();
    updateGeometry();
  }

  project::TGridTable& d = project().tables.D;
  const int n = d.RowCount();
  // The grid is trimmed or extended to D's row count; the widgets of rows that remain are kept.
  while (grid_->rowCount() > n) {
    grid_->removeRow(grid_->rowCount() - 1);
    rows_.pop_back();
    edited_.pop_back();
  }
  while (grid_->rowCount() < n) AppendGridRow();
  for (int r = 0; r < n; ++r) {
    // The type is read as a whole number; the numeric columns go through Format with 8 digits, the
    // same form StoreToModel compares against.
    SetCellText(r, kGridType, QString::number(static_cast<int>(CellNumber(&d, project::kColSoilType, r))));
    SetCellText(r, kGridDepth, Format(CellNumber(&d, project::kColDepthBottom, r)));
    SetCellText(r, kGridSideFriction, Format(CellNumber(&d, project::kColMaxSideFriction, r)));
    SetCellText(r, kGridEndBearing, Format(CellNumber(&d, project::kColMaxEndBearing, r)));
    if (columns == 7) {
      SetCellText(r, kGridLrfdSide, Format(CellNumber(&d, project::kColLrfdSideFriction, r)));
      SetCellText(r, kGridLrfdEnd, Format(CellNumber(&d, project::kColLrfdEndBearing, r)));
    }
  }
  LayOutOverlays();
  // Every load puts the focus back on the first layer.
  focusLayer_ = 0;
  UpdateButtons();

  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (resized && sub) {
    // The LRFD columns change the width of the window.
    if (sub->layout()) sub->layout()->invalidate();
    // Earlier size limits are lifted first so that adjustSize can shrink as well as grow the
    // frame, which is then fixed at its new hint.
    sub->setMinimumSize(0, 0);
    sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    sub->adjustSize();
    sub->setFixedSize(sub->sizeHint());
  }
}

bool TDlgSoilLayers::StoreToModel() {
  // A refused active field stops the store before D is touched, and storeRefused_ makes the next
  // LoadFromModel keep the grid with the bad entry.
  if (!ActiveFieldOK()) {
    storeRefused_ = true;
    return false;
  }
  storeRefused_ = false;
  project::TGridTable& d = project().tables.D;
  const int n = LayerCount();
  // D is resized to the grid's layer count before any cell is written.
  if (d.RowCount() != n) d.SetRowCount(n);

  // A text equal to the model value as the grid shows it is not written back, so values
  // with more than 8 digits keep their precision.
  auto storeReal = [&](int gridCol, int col, int row) {
    const QString text = CellText(row, gridCol);
    double v = 0;
    // A stored 12.3456789012 keeps all its digits as long as its cell still shows Format's text
    // for it; a text that is not a number is skipped as well, leaving D's old value.
    if (text == Format(CellNumber(&d, col, row)) || !TextNumber(text, v)) return;
    SetCellNumber(&d, col, row, v);
  };
  for (int r = 0; r < n; ++r) {
    bool ok = false;
    // A type text that does not parse as an integer leaves D's type as it is.
    const int type = CellText(r, kGridType).toInt(&ok);
    if (ok && static_cast<int>(CellNumber(&d, project::kColSoilType, r)) != type)
      SetCellNumber(&d, project::kColSoilType, r, type);
    storeReal(kGridDepth, project::kColDepthBottom, r);
    storeReal(kGridSideFriction, project::kColMaxSideFriction, r);
    storeReal(kGridEndBearing, project::kColMaxEndBearing, r);
    // Both checks are needed, because the grid can still have five columns if NLRFD changed after
    // the last load.
    if (Lrfd() && grid_->columnCount() == 7) {
      storeReal(kGridLrfdSide, project::kColLrfdSideFriction, r);
      storeReal(kGridLrfdEnd, project::kColLrfdEndBearing, r);
    }
  }
  // The stored texts are shown again through LayOutOverlays, and the focus goes back to the first
  // layer.
  LayOutOverlays();
  focusLayer_ = 0;
  if (host_.setChanged) host_.setChanged();
  return true;
}

namespace {

// A new layer: sand, depth and limits 0, resistance factors 1.
void InitLayer(project::TGridTable& d, int row, bool lrfd) {
  // All writes go through SetCellNumber, so cells that D lacks are skipped without error.
  SetCellNumber(&d, project::kColSoilType, row, project::kSoilSand);
  SetCellNumber(&d, project::kColDepthBottom, row, 0);
  SetCellNumber(&d, project::kColMaxSideFriction, row, 0);
  SetCellNumber(&d, project::kColMaxEndBearing, row, 0);
  if (lrfd) {
    SetCellNumber(&d, project::kColLrfdSideFriction, row, 1.0);
    SetCellNumber(&d, project::kColLrfdEndBearing, row, 1.0);
  }
}

}  // namespace

void TDlgSoilLayers::AddLayer() {
  // Pending entries are stored before D's rows change; a refused entry cancels the add.
  if (!CommitEntries()) return;
  const int n = LayerCount();
  if (n >= kMaxSoilLayers) {
    Inform(QString("A profile holds at most %1 soil layers.").arg(kMaxSoilLayers));
    return;
  }
  project::TGridTable& d = project().tables.D;
  d.SetRowCount(n);  // the grid and D have the same layers
  d.AddRowGroup();
  InitLayer(d, n, Lrfd());
  AppendGridRow();
  SetNewLayerTexts(n);
  LayOutOverlays();
  // The new row is scrolled into view and becomes the focus layer; the change is recorded with its
  // 1-based number, so the fourth layer gives "Add Layer 4".
  grid_->scrollToItem(grid_->item(n, kGridEdit));
  focusLayer_ = n;
  UpdateButtons();
  if (host_.setChanged) host_.setChanged();
  RecordChange(QString("Add Layer %1").arg(n + 1));
  // n is the count before the add, so the warning appears when this layer crosses the analysis
  // limit.
  WarnAboutLayerCount(n);
}

void TDlgSoilLayers::InsertLayer() {
  if (!CommitEntries()) return;
  const int n = LayerCount();
  // With no layers there is nothing to insert before; Add Layer covers that case.
  if (n == 0) return;
  if (n >= kMaxSoilLayers) {
    Inform(QString("A profile holds at most %1 soil layers.").arg(kMaxSoilLayers));
    return;
  }
  // The new layer goes before the focus layer, which is clamped into 0..n-1.
  const int at = std::clamp(focusLayer_, 0, n - 1);
  project::TGridTable& d = project().tables.D;
  d.SetRowCount(n);
  // The layers from `at` down move by one row with their whole parameter tables.
  d.InsertRowGroup(at);
  InitLayer(d, at, Lrfd());
  // The grid grows at the end and its texts shift down from the bottom up: with n = 3 and at = 1,
  // row 3 takes row 2, row 2 takes row 1, and then row 1 gets the new-layer texts. Copying
  // top-down would overwrite a row before it was copied.
  AppendGridRow();
  for (int r = n; r > at; --r) MoveGridRow(r - 1, r);
  SetNewLayerTexts(at);
  LayOutOverlays();
  focusLayer_ = at;
  UpdateButtons();
  if (host_.setChanged) host_.setChanged();
  RecordChange(QString("Insert Layer %1").arg(at + 1));
  WarnAboutLayerCount(n);
}

void TDlgSoilLayers::DeleteLayer() {
  if (!CommitEntries()) return;
  const int n = LayerCount();
  if (n == 0) return;
  const int at = std::clamp(focusLayer_, 0, n - 1);
  // Confirmation is asked only while Confirm Deletion is checked; without an askYesNo callback the
  // delete is cancelled.
  if (confirm_->isChecked() &&
      !(askYesNo && askYesNo(QString("Do you want to delete soil layer in row %1").arg(at + 1))))
    return;
  project::TGridTable& d = project().tables.D;
  d.SetRowCount(n);
  d.DeleteRowGroup(at);
  // The rows below shift up and the last grid row is removed: with n = 4 and at = 1, rows 1 and 2
  // take rows 2 and 3, and row 3 goes.
  for (int r = at; r < n - 1; ++r) MoveGridRow(r + 1, r);
  grid_->removeRow(n - 1);
  rows_.pop_back();
  edited_.pop_back();
  // The focus keeps its index unless that was the last layer: deleting layer 4 of 4 focuses index
  // 2, and deleting the only layer gives max(0, -1) = 0.
  focusLayer_ = std::max(0, std::min(at, n - 2));
  LayOutOverlays();
  UpdateButtons();
  if (host_.setChanged) host_.setChanged();
  RecordChange(QString("Delete Layer %1").arg(at + 1));
}

void TDlgSoilLayers::ChangeSoilType(int layer, int newType) {
  // Invalid rows and type codes outside 1..kSoilTypeCount are ignored; no entries are committed
  // before the change.
  if (layer < 0 || layer >= LayerCount() || newType < 1 || newType > project::kSoilTypeCount) return;
  focusLayer_ = layer;
  project::TGridTable& d = project().tables.D;
  if (layer >= d.RowCount()) return;
  // The grid text and the combo follow the choice even when D's type is already the same.
  SetCellText(layer, kGridType, QString::number(newType));
  rows_[layer].type->setCurrentIndex(newType - 1);
  const int oldType = static_cast<int>(CellNumber(&d, project::kColSoilType, layer));
  if (oldType == newType) return;
  // The values are read from the old table before the type is written, since that write replaces
  // the table; GiveValues then fetches the new table from D.
  const KeptValues kept = KeepValues(oldType, d.GetDataValue(project::kColLayerData, layer));
  // A new type gives the layer a fresh parameter table of that type.
  SetCellNumber(&d, project::kColSoilType, layer, newType);
  GiveValues(kept, newType, d.GetDataValue(project::kColLayerData, layer));
  if (host_.setChanged) host_.setChanged();
  RecordChange(QString("Soil Type of Layer %1").arg(layer + 1));
}

void TDlgSoilLayers::EditLayer(int layer) {
  // A refused active field blocks opening the layer data.
  if (layer < 0 || layer >= LayerCount() || !ActiveFieldOK()) return;
  focusLayer_ = layer;
  // TDlgSoils::Edit can run a modal event loop, during which this dialog may be closed and
  // deleted, so the overlays are refreshed only if it still exists.
  QPointer<TDlgSoilLayers> self(this);
  // The layer number is 1-based and the type comes from the grid text; TDlgSoils finds no table
  // when that type differs from the one in D.
  TDlgSoils::Edit(host_, this, layer + 1, CellText(layer, kGridType).toInt());
  if (self) LayOutOverlays();
}

// =======================================================================================
// TDlgSoils

namespace {

// Indexed by Page, so the captions must stay in Page order.
constexpr const char* kTabCaptions[] = {"Sand", "Clay", "Rock", "Decomp. Rock", "Weak Rock", "Gravel"};

// Codes outside the known types give an empty title.
QString TitleOf(int type) {
  switch (type) {
    case project::kSoilSand: return "Sand (FHWA Spec.)";
    case project::kSoilClay: return "Clay (FHWA Spec.)";
    case project::kSoilShale: return "Shale (Reese and Aurora)";
    case project::kSoilStrongRock: return "Strong Rock (FHWA Spec. - use either side friction or end bearing)";
    case project::kSoilGravel: return "Decomposed Rock/Gravel (FHWA Spec.)";
    case project::kSoilWeakRock: return "Weak Rock (FHWA Spec.)";
    case project::kSoilNewStrongRock: return "Strong Rock (FHWA Spec. - side friction + end bearing)";
    case project::kSoilGravellySand: return "Gravelly Sand (Rollins et al)";
    case project::kSoilRollinsGravel: return "Gravel (Rollins et al)";
    default: return {};
  }
}

}  // namespace

TDlgSoils* TDlgSoils::Instance() { return gSoils; }

// Clay and shale share a page, as do the two strong-rock types; every other code, including the
// Rollins types and unknown codes, falls to the gravel page.
TDlgSoils::Page TDlgSoils::PageOf(int layerType) {
  switch (layerType) {
    case project::kSoilSand: return kPageSand;
    case project::kSoilClay:
    case project::kSoilShale: return kPageClay;
    case project::kSoilStrongRock:
    case project::kSoilNewStrongRock: return kPageRock;
    case project::kSoilGravel: return kPageDecomposedRock;
    case project::kSoilWeakRock: return kPageWeakRock;
    default: return kPageGravel;
  }
}

TDlgSoils::TDlgSoils(DialogHost& host, QWidget* owner) : TDataDialog(host, owner) {
  gSoils = this;
  // A fixed-size dialog with a title bar and a close button only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(this);
  // The single tab works as a caption for the current soil family; it never switches pages, and
  // LoadFromModel sets its text.
  tabs_ = new QTabBar;
  tabs_->addTab(QString());
  tabs_->setExpanding(false);
  layout->addWidget(tabs_);
  stack_ = new QStackedWidget;
  stack_->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(stack_);

  // The pages must be built in Page order, because CurrentPage reads the stack index as a Page,
  // and the sand rows must keep the order of the kSandRow indices that ApplyMethodRules and
  // StoreToModel use. Each spec gives caption, units, column and kind; the hidden interface-angle
  // row is still loaded and stored.
  BuildPage(kPageSand,
            {{"1. Total Unit Weight", "F/L2^3", project::kSandUnitWeight, kReal},
             {"2. Coefficient of Lateral Earth Pressure, Ko", "", project::kSandKo, kReal},
             {"3. Beta Value (*)", "", project::kSandBeta, kReal},
             {"4. Preconsolidation Stress Exponent (**) (m)", "", project::kSandOCR, kReal},
             {"5. Blow Counts from SPT", "", project::kSandBlowCounts, kInteger},
             {"6. Friction Angle (***)", "Deg", project::kSandFrictionAngle, kReal},
             {"7. Interface Angle (****)", "Deg", project::kSandInterfaceAngle, kHidden}},
            {});
  BuildPage(kPageClay,
            {{"1. Total Unit Weight", "F/L2^3", project::kClayUnitWeight, kReal},
             {"2. Cohesion", "F/L2^2", project::kClayCohesion, kReal},
             {"3. Blow Counts from SPT (*)", "", project::kClayBlowCounts, kInteger},
             {"4. Alpha Factor (**)", "", project::kClayAlpha, kReal},
             {"5. Bearing Capacity Coefficient, Nc (**)", "", project::kClayNc, kReal}},
            {"Notes:", "(*)  Program will ignore blow count value if cohesion is defined ",
             "(**)  Program will generate internally the value if it is left as zero "});
  BuildPage(kPageRock,
            {{"1. Rock Compressive Strength", "F/L2^2", project::kRockCompressiveStrength, kReal},
             {"2. Concrete Compressive Strength", "F/L2^2", project::kRockConcreteStrength, kReal},
             {"3. Discontinuity Spacing", "L2", project::kRockDiscontinuitySpacing, kReal},
             {"4. Discontinuity Thickness", "L2", project::kRockDiscontinuityThickness, kReal},
             {"5. Socket Diameter", "L2", project::kRockSocketDiameter, kReal},
             {"6. Elastic Modulus", "F/L^2", project::kRockElasticModulus, kReal},
             {"7. RQD, %", "", project::kRockRQD, kReal}},
            {});
  BuildPage(kPageDecomposedRock,
            {{"1. Total Unit Weight", "F/L2^3", project::kGravelUnitWeight, kReal},
             {"2. Blow Counts from SPT", "", project::kGravelBlowCounts, kInteger},
             {"3. Poisson Ratio", "", project::kGravelPoisson, kReal},
             {"6. Young Modulus (optional)", "F/L^2", project::kGravelYoungsModulus, kReal},
             {"5. Socket Diameter", "L2", project::kGravelSocketDiameter, kReal}},
            {});
  // The interface condition row becomes a pair of combo boxes instead of fields.
  BuildPage(kPageWeakRock,
            {{"1. Interface Condition Index (*)", "", project::kWeakRockInterfaceCondition, kCondition},
             {"2. Rock Compressive Strength", "F/L2^2", project::kWeakRockCompressiveStrength, kReal},
             {"3. Concrete Slump", "L", project::kWeakRockConcreteSlump, kReal},
             {"4. Interface Friction Angle", "Deg", project::kWeakRockInterfaceFriction, kReal},
             {"5. Socket Diameter", "L2", project::kWeakRockSocketDiameter, kReal},
             {"6. Elastic Modulus of Rock Core", "F/L^2", project::kWeakRockElasticModulus, kReal},
             {"7. RQD, %", "", project::kWeakRockRQD, kReal}},
            {"Notes:", "(*) Interface Condition Index", "1 - Rough Surface w/closed joints",
             "2- Smooth Surface w/closed joints", "3 - Rough Surface w/open joints", "4- Smooth Surface w/open joints"});
  BuildPage(kPageGravel,
            {{"1. Total Unit Weight", "F/L2^3", project::kRollinsUnitWeight, kReal},
             {"2. Blow Counts from SPT", "", project::kRollinsBlowCounts, kInteger},
             {"3. Beta Value", "", project::kRollinsBeta, kReal}},
            {});

  // Sets the sand fields for the initial Ko method, then fixes the size once every page exists.
  ApplyMethodRules();
  FitSize();
}

TDlgSoils::~TDlgSoils() = default;

void TDlgSoils::closeEvent(QCloseEvent* e) {
  TDataDialog::closeEvent(e);
  if (e->isAccepted() && gSoils == this) gSoils = nullptr;
}

void TDlgSoils::BuildPage(Page page, const std::vector<RowSpec>& rows, const std::vector<const char*>& notes) {
  PageData& pd = pages_[page];
  pd.widget = new QWidget;
  auto* layout = new QVBoxLayout(pd.widget);
  pd.title = new QLabel;
  QFont bold = pd.title->font();
  bold.setBold(true);
  pd.title->setFont(bold);
  pd.title->setAlignment(Qt::AlignCenter);
  layout->addWidget(pd.title);
  // The sand page places the method choice above its fields.
  if (page == kPageSand) AddSandMethods(layout);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Values at\nTop of Layer"), 0, 1, Qt::AlignCenter);
  grid->addWidget(new QLabel("Values at\nBottom of Layer"), 0, 2, Qt::AlignCenter);
  int line = 1;
  for (const RowSpec& spec : rows) {
    FieldRow row;
    row.column = spec.column;
    row.integer = spec.kind == kInteger;
    // The condition row leaves top and bottom null; the loops that load, store or copy fields skip
    // rows without a top field, and the combos are handled on their own.
    if (spec.kind == kCondition) {
      grid->addWidget(new QLabel(spec.label), line, 0);
      conditionTop_ = new QComboBox;
      conditionBottom_ = new QComboBox;
      for (QComboBox* box : {conditionTop_, conditionBottom_}) box->addItems({"1", "2", "3", "4"});
      grid->addWidget(conditionTop_, line, 1);
      grid->addWidget(conditionBottom_, line, 2);
    } else {
      row.top = new TDataEdit;
      row.bottom = new TDataEdit;
      row.top->SetCaption(spec.label);
      row.top->SetUnitsString(spec.units);
      row.bottom->SetEditLabel(nullptr);
      for (TDataEdit* f : {row.top, row.bottom}) {
        f->information = [this](const QString& text) { Inform(text); };
        // Blow counts are stored as integers: the entry must fit one.
        if (row.integer) {
          f->SetMinVal(kIntMin);
          f->SetMaxVal(kIntMax);
        }
      }
      grid->addWidget(row.top->EditLabel(), line, 0);
      grid->addWidget(row.top, line, 1);
      grid->addWidget(row.bottom, line, 2);
      // A hidden row keeps its widgets, so it still loads and stores like the others.
      if (spec.kind == kHidden) {
        row.top->EditLabel()->hide();
        row.top->hide();
        row.bottom->hide();
      }
    }
    pd.rows.push_back(row);
    ++line;
  }
  grid->setColumnStretch(0, 1);
  layout->addLayout(grid);

  if (page == kPageSand) AddSandNotes(layout);
  for (const char* note : notes) layout->addWidget(new QLabel(note));
  // The GEC-10 2018 group follows the notes on the sand, clay and rock pages.
  AddGec10Inputs(page, layout);
  layout->addStretch();

  auto* buttons = new QHBoxLayout;
  pd.copy = new QPushButton("Copy Values From Top To Bottom");
  pd.close = new QPushButton("Close");
  buttons->addWidget(pd.copy);
  buttons->addStretch();
  buttons->addWidget(pd.close);
  layout->addLayout(buttons);
  // Each page has its own Copy and Close buttons, wired to the same handlers.
  connect(pd.copy, &QPushButton::clicked, this, [this] { CopyTopToBottom(); });
  connect(pd.close, &QPushButton::clicked, this, [this] { close(); });
  stack_->addWidget(pd.widget);
}

void TDlgSoils::AddSandMethods(QVBoxLayout* layout) {
  auto* group = new QGroupBox("Side Friction Procedure");
  auto* groupLayout = new QVBoxLayout(group);
  methods_ = new QButtonGroup(this);
  // The button ids are the method codes stored in the table's method column.
  const std::pair<const char*, int> buttons[] = {{"Ko Method", kMethodKo},
                                                 {"Beta Method", kMethodBeta},
                                                 {"Chen and Kulhawy (2002) Method", kMethodChenKulhawy}};
  for (const auto& [text, id] : buttons) {
    auto* b = new QRadioButton(text);
    methods_->addButton(b, id);
    groupLayout->addWidget(b);
  }
  methods_->button(kMethodKo)->setChecked(true);
  // Clicking a method updates the enabled sand fields at once.
  connect(methods_, &QButtonGroup::idClicked, this, [this] { ApplyMethodRules(); });
  layout->addWidget(group);
}

void TDlgSoils::AddSandNotes(QVBoxLayout* layout) {
  layout->addWidget(new QLabel("Notes:"));
  // The exponent note takes the place of the Beta note: only one of them is shown.
  betaNote_ = new QLabel("(*)  Program will estimate the value internally if it is left as zero ");
  exponentNote_ = new QLabel(
      "(**)  Recommended values for m: 0.6 for clean quartzitic sands and 0.8 for silty sands to sandy silts.");
  exponentNote_->setWordWrap(true);
  frictionNote_ = new QLabel("(***)  Program will ignore friction angle value if blow counts value is defined");
  interfaceNote_ = new QLabel("(***)  Program will assume interface angle equal to the friction angle.");
  for (QLabel* l : {betaNote_, exponentNote_, frictionNote_, interfaceNote_}) layout->addWidget(l);
}

void TDlgSoils::AddGec10Inputs(Page page, QVBoxLayout* layout) {
  // Only the sand, clay and rock pages get a group, and each makes at most one field, which is why
  // the field lambda always uses row 0.
  if (page != kPageSand && page != kPageClay && page != kPageRock) return;
  auto* group = new QGroupBox("GEC-10 2018 / AASHTO LRFD Method Set (one value for the layer)");
  auto* grid = new QGridLayout(group);
  auto field = [&](const char* caption, double lo, double hi, const char* hint) {
    auto* f = new TDataEdit;
    f->SetCaption(caption);
    f->SetMinVal(lo);
    f->SetMaxVal(hi);
    f->setToolTip(hint);
    f->information = [this](const QString& text) { Inform(text); };
    grid->addWidget(f->EditLabel(), 0, 0);
    grid->addWidget(f, 0, 1);
    return f;
  };
  if (page == kPageSand) {
    gecSandM_ = field("Exponent m (0.6 clean sand, 0.8 silty sand)", settings::kSandMMin, settings::kSandMMax,
                      "Preconsolidation stress exponent m: 0.6 for clean quartzitic sand (the default), 0.8 for "
                      "silty sand to sandy silt");
    // LoadFromModel shows this note only when the project uses the GEC-10 2018 set.
    gecBlowNote_ = new QLabel("The beta method needs the blow counts at the top and bottom.");
    grid->addWidget(gecBlowNote_, 1, 0, 1, 2);
  } else if (page == kPageClay) {
    gecTestLabel_ = new QLabel("Cohesion from the Test");
    gecTest_ = new QComboBox;
    // The test choices map to codes 1..3 as index plus one.
    gecTest_->addItems({"UU (unconsolidated undrained)", "UC (unconfined compression)",
                        "CIUC (isotropically consolidated)"});
    grid->addWidget(gecTestLabel_, 0, 0);
    grid->addWidget(gecTest_, 0, 1);
    grid->addWidget(new QLabel("UU and UC are converted to CIUC at each depth's effective stress."), 1, 0, 1, 2);
  } else {
    gecRockC_ = field("Side Resistance Coefficient, C", settings::kRockCMin, settings::kRockCMax,
                      "1.0 for a normal socket; 1.9 for a roughened socket, with load tests only");
    grid->addWidget(new QLabel("C: 1.0 normal socket (default); 1.9 roughened, load tests only."), 1, 0, 1, 2);
  }
  grid->setColumnStretch(0, 1);
  layout->addWidget(group);
}

// Gives -1 when no method button is checked.
int TDlgSoils::SelectedMethod() const { return methods_->checkedId(); }

QRadioButton* TDlgSoils::MethodButton(Method m) const {
  return qobject_cast<QRadioButton*>(methods_->button(m));
}

void TDlgSoils::ApplyMethodRules() {
  // Ko enables the Ko and interface-angle rows, Beta only the Beta row, and Chen and Kulhawy the
  // exponent and interface-angle rows; other rows keep their state, and the visible notes follow
  // the same choice.
  const int m = SelectedMethod();
  const auto& rows = pages_[kPageSand].rows;
  auto enable = [&](int row, bool on) {
    rows[row].top->setEnabled(on);
    rows[row].bottom->setEnabled(on);
  };
  enable(kSandRowKo, m == kMethodKo);
  enable(kSandRowBeta, m == kMethodBeta);
  enable(kSandRowExponent, m == kMethodChenKulhawy);
  enable(kSandRowInterfaceAngle, m == kMethodKo || m == kMethodChenKulhawy);
  betaNote_->setVisible(m == kMethodBeta);
  exponentNote_->setVisible(m == kMethodChenKulhawy);
  frictionNote_->setVisible(m == kMethodKo || m == kMethodBeta);
  interfaceNote_->setVisible(true);
}

// Valid only while stack indices equal Page values.
TDlgSoils::Page TDlgSoils::CurrentPage() const { return static_cast<Page>(stack_->currentIndex()); }

// Empty when the tab bar is hidden, which LoadFromModel does for unknown layer types.
QString TDlgSoils::VisibleTab() const { return tabs_->isHidden() ? QString() : tabs_->tabText(0); }

QString TDlgSoils::Title() const { return pages_[CurrentPage()].title->text(); }

TDataEdit* TDlgSoils::TopField(Page page, int row) const {
  const auto& rows = pages_[page].rows;
  return row >= 0 && row < static_cast<int>(rows.size()) ? rows[row].top : nullptr;
}

TDataEdit* TDlgSoils::BottomField(Page page, int row) const {
  const auto& rows = pages_[page].rows;
  return row >= 0 && row < static_cast<int>(rows.size()) ? rows[row].bottom : nullptr;
}

QPushButton* TDlgSoils::CopyButton(Page page) const { return pages_[page].copy; }
QPushButton* TDlgSoils::CloseButton(Page page) const { return pages_[page].close; }

void TDlgSoils::Inform(const QString& text) {
  const TMessageSubject subject(this);  // the box belongs over this dialog
  if (host_.information) host_.information(text);
  else if (TDataEdit::DefaultInformation) TDataEdit::DefaultInformation(this, text);
}

TGridTable* TDlgSoils::LayerTable() const {
  if (!host_.project) return nullptr;
  const TGridTable& d = host_.project->tables.D;
  // LayerNumber is 1-based, while D's rows are 0-based.
  const int row = LayerNumber - 1;
  if (!d.CellExists(project::kColLayerData, row)) return nullptr;
  // The page of LayerType fits only a table of that type.
  if (static_cast<int>(CellNumber(&d, project::kColSoilType, row)) != LayerType) return nullptr;
  try {
    return d.GetDataValue(project::kColLayerData, row);
  } catch (const std::exception&) {
    return nullptr;
  }
}

void TDlgSoils::LoadFromModel() {
  const Page page = PageOf(LayerType);
  // An unknown type still shows the gravel page, but with the tab hidden and an empty title.
  const bool known = LayerType >= 1 && LayerType <= project::kSoilTypeCount;
  stack_->setCurrentIndex(page);
  tabs_->setTabText(0, kTabCaptions[page]);
  tabs_->setVisible(known);
  pages_[page].title->setText(TitleOf(LayerType));

  // The units default to 1 without a project; every page's fields get them, though only the
  // current page is loaded.
  const int units = host_.project ? host_.project->data.fUnits : 1;
  for (PageData& pd : pages_)
    for (FieldRow& row : pd.rows)
      for (TDataEdit* f : {row.top, row.bottom})
        if (f) f->SetUnits(units);

  // With a null table every field loads 0 through CellNumber.
  const TGridTable* table = LayerTable();
  for (FieldRow& row : pages_[page].rows) {
    if (row.top) {
      row.top->SetNumber(CellNumber(table, row.column, project::kParamRowTop));
      row.bottom->SetNumber(CellNumber(table, row.column, project::kParamRowBottom));
    }
  }
  if (page == kPageWeakRock) {
    auto select = [&](QComboBox* box, int r) {
      const int c = static_cast<int>(CellNumber(table, project::kWeakRockInterfaceCondition, r));
      // A condition outside 1..4 leaves the combo with no selection.
      box->setCurrentIndex(c >= 1 && c <= 4 ? c - 1 : -1);
    };
    select(conditionTop_, project::kParamRowTop);
    select(conditionBottom_, project::kParamRowBottom);
  }
  if (page == kPageSand) {
    const int m = static_cast<int>(CellNumber(table, project::kSandMethod, project::kParamRowTop));
    // A stored method outside the known codes keeps the current selection, which is Ko on a fresh
    // dialog.
    if (m >= kMethodKo && m <= kMethodChenKulhawy) methods_->button(m)->setChecked(true);
    ApplyMethodRules();
  }
  // The GEC-10 2018 inputs (defaults where the table has none).
  const bool gec10 = host_.project && host_.project->data.MethodSet == settings::MethodSet::kGec10_2018;
  if (page == kPageSand) {
    // A table without the GEC column loads the default value instead of 0.
    gecSandM_->SetNumber(table && table->ColCount() > project::kSandGecM
                             ? CellNumber(table, project::kSandGecM, project::kParamRowTop)
                             : settings::kDefaultSandM);
    gecBlowNote_->setVisible(gec10);
  } else if (page == kPageClay) {
    const int t = table && table->ColCount() > project::kClayStrengthTest
                      ? static_cast<int>(CellNumber(table, project::kClayStrengthTest, project::kParamRowTop))
                      : 1;
    // Codes outside 1..3 show the first test.
    gecTest_->setCurrentIndex(t >= 1 && t <= 3 ? t - 1 : 0);
    // Shale keeps the method of Reese and Aurora under either set.
    const bool clay = LayerType == project::kSoilClay;
    gecTest_->setEnabled(clay);
    gecTestLabel_->setEnabled(clay);
  } else if (page == kPageRock) {
    gecRockC_->SetNumber(table && table->ColCount() > project::kRockGecC
                             ? CellNumber(table, project::kRockGecC, project::kParamRowTop)
                             : settings::kDefaultRockC);
  }
  setWindowTitle(QString("Data for Layer %1").arg(LayerNumber));
}

bool TDlgSoils::StoreToModel() {
  auto* active = qobject_cast<TDataEdit*>(focusWidget());
  // The focused field is checked first, then every field of the page and the GEC field; any
  // failure returns false with nothing written.
  if (active && isAncestorOf(active) && !active->CloseQuery()) return false;
  const Page page = CurrentPage();
  PageData& pd = pages_[page];
  // Every entry of the page must pass its field's checks before anything is stored.
  for (FieldRow& row : pd.rows)
    for (TDataEdit* f : {row.top, row.bottom})
      if (f && !f->CloseQuery()) return false;
  TDataEdit* gecField = page == kPageSand ? gecSandM_ : page == kPageRock ? gecRockC_ : nullptr;
  if (gecField && !gecField->CloseQuery()) return false;

  int method = 0;
  if (page == kPageSand) {
    method = SelectedMethod();
    // No checked method counts as Ko.
    if (method < kMethodKo || method > kMethodChenKulhawy) method = kMethodKo;
    // The fields of the other procedures are cleared.
    std::vector<int> cleared;
    if (method == kMethodKo) cleared = {kSandRowBeta, kSandRowExponent};
    else if (method == kMethodBeta) cleared = {kSandRowKo, kSandRowInterfaceAngle, kSandRowExponent};
    else cleared = {kSandRowBeta, kSandRowKo};
    // The cleared fields are zeroed on screen before the values are read, so the table gets 0 for
    // them: Beta clears Ko, interface angle and exponent, Ko clears Beta and exponent, and Chen
    // and Kulhawy clears Beta and Ko.
    for (int r : cleared) {
      pd.rows[r].top->SetNumber(0);
      pd.rows[r].bottom->SetNumber(0);
    }
  }

  // Without a matching table nothing is written, yet the changed flag is still set and the store
  // reports success.
  if (TGridTable* table = LayerTable()) {
    for (FieldRow& row : pd.rows) {
      if (!row.top) continue;
      double top = 0, bottom = 0;
      // A field without a number stores 0.
      row.top->TryNumber(top);
      row.bottom->TryNumber(bottom);
      SetCellNumber(table, row.column, project::kParamRowTop, top);
      SetCellNumber(table, row.column, project::kParamRowBottom, bottom);
    }
    if (page == kPageSand) {
      // The method goes into both rows of the method column.
      SetCellNumber(table, project::kSandMethod, project::kParamRowTop, method);
      SetCellNumber(table, project::kSandMethod, project::kParamRowBottom, method);
    }
    if (page == kPageWeakRock) {
      SetCellNumber(table, project::kWeakRockInterfaceCondition, project::kParamRowTop,
                    conditionTop_->currentIndex() + 1);
      SetCellNumber(table, project::kWeakRockInterfaceCondition, project::kParamRowBottom,
                    conditionBottom_->currentIndex() + 1);
    }
    // The GEC-10 2018 inputs: one value for the layer, in both rows.
    auto both = [&](int col, double v) {
      // A table without the column, such as one from an older file, is skipped.
      if (table->ColCount() <= col) return;
      SetCellNumber(table, col, project::kParamRowTop, v);
      SetCellNumber(table, col, project::kParamRowBottom, v);
    };
    double v = 0;
    if (page == kPageSand && gecSandM_->TryNumber(v)) both(project::kSandGecM, v);
    if (page == kPageRock && gecRockC_->TryNumber(v)) both(project::kRockGecC, v);
    // Shale layers never store a strength test.
    if (page == kPageClay && LayerType == project::kSoilClay) both(project::kClayStrengthTest, gecTest_->currentIndex() + 1);
  }
  if (host_.setChanged) host_.setChanged();
  return true;
}

void TDlgSoils::CopyTopToBottom() {
  PageData& pd = pages_[CurrentPage()];
  // The text is copied as typed, not parsed, so the bottom fields show exactly the top entries;
  // rows without fields are skipped.
  for (FieldRow& row : pd.rows)
    if (row.top) row.bottom->setText(row.top->text());
  if (CurrentPage() == kPageWeakRock) conditionBottom_->setCurrentIndex(conditionTop_->currentIndex());
}

void TDlgSoils::FitSize() {
  // The tallest page fits with its fonts and styles applied. The size hint of the laid-out
  // dialog falls about a line short of what the two-line column headings take once shown,
  // so the fixed height keeps that much room beyond it.
  ensurePolished();
  for (QWidget* w : findChildren<QWidget*>()) w->ensurePolished();
  layout()->invalidate();
  layout()->activate();
  const QSize hint = sizeHint();
  const int line = fontMetrics().lineSpacing();
  // The width stays at least 508 pixels and the height at least 590.
  setFixedSize(std::max(508, hint.width()), std::max(590, hint.height() + 2 * line));
}

void TDlgSoils::Exec() {
  // The dialog is loaded once: while it is modal nothing else can change the layer.
  LoadFromModel();
  FitSize();
  // ApplicationModal blocks input to every other window while the dialog is shown.
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  // The loop ends only when the dialog object is destroyed, not when it is merely hidden, so Exec
  // returns after that.
  connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
  PlaceInWorkArea(this);
  show();
  raise();
  activateWindow();
  loop.exec(QEventLoop::DialogExec);
}

void TDlgSoils::Edit(DialogHost& host, QWidget* owner, int layerNumber, int layerType) {
  // Only one layer dialog exists at a time: a second call just brings the open one forward and
  // returns at once, without loading the requested layer.
  if (gSoils) {
    gSoils->activateWindow();
    return;
  }
  auto* dlg = new TDlgSoils(host, owner);
  // LayerNumber and LayerType must be set before Exec, whose LoadFromModel reads them.
  dlg->LayerNumber = layerNumber;
  dlg->LayerType = layerType;
  dlg->Exec();
}

}  // namespace korva::dialogs
