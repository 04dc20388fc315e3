/*
 * Builds the program's option windows: the Control Options window, shown as an MDI child, and two
 * tool windows for multiple shaft lengths and LRFD design charts. Each window fills its widgets
 * from the project's data in LoadFromModel and writes them back in StoreToModel or StoreValues.
 * TDataDialog::Commit wraps that store and records it as one undo step. The tool windows share
 * TTopLevelDialog, which stores on deactivation and on close, brings the window back when a value
 * is refused, and skips the next reload so the refused text stays. The design-charts window keeps
 * its settlements in a grid with a fixed number of rows and hides the rows beyond the chosen point
 * count.
 */
#include "option_dialogs.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSortFilterProxyModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "evaluator.h"
#include "table_form.h"

namespace korva::dialogs {

using controls::TDataEdit;

namespace {

// Guarded pointers to the open windows. Each becomes null once its window is deleted, and the
// dialogs delete themselves on close, so Open makes a new window only when the old one is gone.
QPointer<TDlgOptions> gOptions;
QPointer<TfrmVaryLength> gVaryLength;
QPointer<TfrmDesignCharts> gDesignCharts;

// Puts the field's label in column 0, the field in column 1 and the optional note in column 2 of
// the given row.
void AddFieldRow(QGridLayout* grid, int row, TDataEdit* field, QLabel* note = nullptr) {
  grid->addWidget(field->EditLabel(), row, 0);
  grid->addWidget(field, row, 1);
  if (note) grid->addWidget(note, row, 2);
}

// A note of one or more lines beside a field.
QLabel* Note(const QStringList& lines, QWidget* parent) {
  return new QLabel(lines.join(QLatin1Char('\n')), parent);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TDlgOptions

namespace {

// Both filters match every name, so the name filter hides nothing. Which files show is decided by
// TProgramsOnly, by comparing the chosen filter text with kProgramsFilter.
const QString kProgramsFilter = QStringLiteral("Programs (*)");
const QString kAllFilesFilter = QStringLiteral("All Files (*)");

// Programs carry no extension here: the "Programs" filter shows folders and the files the
// user may execute.
class TProgramsOnly : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  // Refilters only on a real change, because filterSelected and the combo box may both report the
  // same choice.
  void SetProgramsOnly(bool on) {
    if (on == on_) return;
    on_ = on;
    invalidateFilter();
  }

 protected:
  // Every row passes when filtering is off or the source is not a file system model. Otherwise a
  // directory stays, so the user can still move between folders, and a file stays only if it is
  // executable.
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    if (!on_) return true;
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files) return true;
    const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    return info.isDir() || info.isExecutable();
  }

 private:
  // Starts on, which matches the Programs filter that NewEditorFileDialog selects.
  bool on_ = true;
};

}  // namespace

QFileDialog* TDlgOptions::NewEditorFileDialog(QWidget* parent, const QString& preset) {
  auto* dlg = new QFileDialog(parent, QStringLiteral("Text Editor"));
  dlg->setOption(QFileDialog::DontUseNativeDialog);  // the filter is a model of our own
  dlg->setFileMode(QFileDialog::ExistingFile);
  // The proxy is parented to the dialog, so it is deleted with it. setProxyModel only has an
  // effect on Qt's own dialog, hence the option above.
  auto* proxy = new TProgramsOnly(dlg);
  dlg->setProxyModel(proxy);
  dlg->setNameFilters({kProgramsFilter, kAllFilesFilter});
  // Only the exact Programs text turns the proxy on; All Files shows every entry.
  QObject::connect(dlg, &QFileDialog::filterSelected, proxy,
                   [proxy](const QString& filter) { proxy->SetProgramsOnly(filter == kProgramsFilter); });
  // The filter box also changes without that signal (selectNameFilter).
  if (auto* box = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
    // The combo box is found by its object name. If it is not found, only filterSelected keeps the
    // proxy in step.
    QObject::connect(box, &QComboBox::currentTextChanged, proxy,
                     [proxy](const QString& filter) { proxy->SetProgramsOnly(filter == kProgramsFilter); });
  }
  // Selected after both connections exist, so the proxy and the filter box agree from the start.
  dlg->selectNameFilter(kProgramsFilter);
  // A preset opens in its folder only when the path is absolute and that folder exists. The file
  // name is preselected in either case, so a bare name such as "vi" only fills the name box.
  if (!preset.isEmpty()) {
    const QFileInfo info(preset);
    if (info.isAbsolute() && info.dir().exists()) dlg->setDirectory(info.dir());
    dlg->selectFile(info.fileName());
  }
  return dlg;
}

// Replaceable hook for choosing the editor program. The default runs the dialog modally and
// deletes it on return through unique_ptr. It yields the first selected file, or an empty string
// on cancel.
std::function<QString(QWidget*, const QString&)> TDlgOptions::ChooseEditorFile =
    [](QWidget* parent, const QString& preset) {
      std::unique_ptr<QFileDialog> dlg(NewEditorFileDialog(parent, preset));
      return dlg->exec() == QDialog::Accepted ? dlg->selectedFiles().value(0) : QString();
    };

// Edits the depth table in a modal form. The caller records the result as one change.
void TDlgOptions::EditTZDepths(project::TGridTable& table, QWidget* parent) {
  controls::TTableForm::EditModal(table, parent);
}

// The editor path is not part of the project data: editorSetting_ supplies the get and set
// functions used in LoadFromModel and StoreToModel.
TDlgOptions::TDlgOptions(DialogHost& host, EditorSetting editor, QWidget* parent)
    : TFieldDialog(host, parent), editorSetting_(std::move(editor)) {
  setWindowTitle(QStringLiteral("Control Options"));

  // End bearing in sands.
  auto* sands = new QGroupBox(QStringLiteral("End Bearing in Sands"), this);
  interpolate_ = new QRadioButton(QStringLiteral("Use linear interpolation from zero at ground to "), sands);
  // Continues the radio button's text on its own line, indented to sit under the button's text.
  auto* continuation = new QLabel(QStringLiteral("maximum values at 10 pile diameters."), sands);
  continuation->setIndent(22);
  maximum_ = new QRadioButton(QStringLiteral("Use maximum values at any depth"), sands);
  auto* sandsLayout = new QVBoxLayout(sands);
  sandsLayout->setSpacing(2);
  sandsLayout->addWidget(interpolate_);
  sandsLayout->addWidget(continuation);
  sandsLayout->addWidget(maximum_);

  // Printing options.
  auto* printing = new QGroupBox(QStringLiteral("Printing Options"), this);
  pinc_ = NewField(QStringLiteral("Output Increment"), QStringLiteral("L2"), std::nullopt, {}, false);
  auto* printingLayout = new QGridLayout(printing);
  AddFieldRow(printingLayout, 0, pinc_);

  // Plot options.
  auto* plot = new QGroupBox(QStringLiteral("Plot Options"), this);
  useElevation_ = new QCheckBox(QStringLiteral("Use Elevation instead of Depth for Label of Vertical Axis"), plot);
  elevation_ = NewField(QStringLiteral("Elevation for Top of Shaft"), QStringLiteral("L2"), std::nullopt, {}, false);
  auto* plotLayout = new QGridLayout(plot);
  plotLayout->addWidget(useElevation_, 0, 0, 1, 2);
  AddFieldRow(plotLayout, 1, elevation_);
  plotLayout->addWidget(new QLabel(QStringLiteral("Note: Labels will be updated after analysis is completed."), plot),
                        2, 0, 1, 2);
  // The elevation field can be edited only while the checkbox is on; UpdateEnabled applies that
  // rule.
  connect(useElevation_, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });

  // Text editor.
  auto* editorGroup = new QGroupBox(QStringLiteral("Text Editor Options"), this);
  editor_ = new QLineEdit(editorGroup);
  editor_->setMinimumWidth(260);
  auto* editorLabel = new QLabel(QStringLiteral("&Text Editor:"), editorGroup);
  editorLabel->setBuddy(editor_);
  browse_ = new QPushButton(QStringLiteral("&Browse..."), editorGroup);
  auto* editorLayout = new QHBoxLayout(editorGroup);
  editorLayout->addWidget(editorLabel);
  editorLayout->addWidget(editor_, 1);
  editorLayout->addWidget(browse_);
  connect(browse_, &QPushButton::clicked, this, [this] { Browse(); });

  // Additional t-z curves.
  auto* tz = new QGroupBox(QStringLiteral("Printing Additional t-z Curves"), this);
  printTZ_ = new QCheckBox(QStringLiteral("&Print Internally-Generated"), tz);
  auto* tzLabel = new QLabel(QStringLiteral("t-z Curves for Verification"), tz);
  tzLabel->setIndent(22);
  editDepths_ = new QPushButton(QStringLiteral("Edit Depths"), tz);
  auto* tzLayout = new QGridLayout(tz);
  tzLayout->addWidget(printTZ_, 0, 0);
  tzLayout->addWidget(tzLabel, 1, 0);
  tzLayout->addWidget(editDepths_, 0, 1, 2, 1);
  connect(printTZ_, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  // Editing depths changes the project's table directly, outside Commit, so the change is recorded
  // at once as its own step.
  connect(editDepths_, &QPushButton::clicked, this, [this] {
    EditTZDepths(project().tables.TblTZDepth, this);
    RecordChange(QStringLiteral("t-z Curve Depths"));
  });

  auto* sets = new QGroupBox(QStringLiteral("Method Sets"), this);
  compare_ = new QCheckBox(QStringLiteral("&Compare method sets (FHWA 1999 and GEC-10 2018)"), sets);
  compare_->setToolTip(QStringLiteral("The run also analyses the project with the other method set and appends "
                                      "the comparison to the report"));
  // The GEC-10 2018 set's evaluation of its side resistance in sand and clay.
  auto* evaluationLabel = new QLabel(QStringLiteral("GEC-10 2018 side resistance of sand and clay:"), sets);
  perStep_ = new QRadioButton(QStringLiteral("Per one-foot depth &step"), sets);
  layerMean_ = new QRadioButton(QStringLiteral("On layer &means (the manual's worked example)"), sets);
  layerMean_->setToolTip(QStringLiteral("The chain on the means of each layer's part inside the shaft and "
                                        "below the scour depth, as Brown et al. (2018), Appendix A"));
  roundPhi_ = new QCheckBox(QStringLiteral("&Round phi' from (N1)60 to a whole degree"), sets);
  roundPhi_->setToolTip(QStringLiteral("As the worked example's table of friction angles; a friction "
                                       "angle given for the layer is used as given"));
  auto* setsLayout = new QVBoxLayout(sets);
  setsLayout->addWidget(compare_);
  setsLayout->addWidget(evaluationLabel);
  auto* evaluationLayout = new QVBoxLayout;
  evaluationLayout->setContentsMargins(22, 0, 0, 0);
  for (QWidget* w : {static_cast<QWidget*>(perStep_), static_cast<QWidget*>(layerMean_),
                     static_cast<QWidget*>(roundPhi_)})
    evaluationLayout->addWidget(w);
  setsLayout->addLayout(evaluationLayout);
  // Settings of the project file: changing one is a change of the project.
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(compare_), static_cast<QAbstractButton*>(perStep_),
                             static_cast<QAbstractButton*>(layerMean_), static_cast<QAbstractButton*>(roundPhi_)}) {
    // clicked fires only on user action, not on setChecked, so LoadFromModel never marks the
    // project changed. A click marks it changed at once, before any store.
    connect(b, &QAbstractButton::clicked, this, [this] {
      if (host_.setChanged) host_.setChanged();
    });
  }

  close_ = new QPushButton(QStringLiteral("Close"), this);
  // CloseWindow belongs to the base class; closeEvent below decides whether the window really
  // closes.
  connect(close_, &QPushButton::clicked, this, [this] { CloseWindow(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sands);
  layout->addWidget(printing);
  layout->addWidget(plot);
  layout->addWidget(editorGroup);
  layout->addWidget(tz);
  layout->addWidget(sets);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close_);
  layout->addLayout(buttons);
  // Sets the enabled state for the initial widgets, before the first load.
  UpdateEnabled();
}

// Keeps at most one options window. While gOptions lives, it is brought to the front if it sits in
// an MDI child and is returned, and the passed editor setting is dropped. Otherwise a new window
// is created and shown through ShowChild, which also loads it.
TDlgOptions* TDlgOptions::Open(DialogHost& host, EditorSetting editor) {
  if (gOptions) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(gOptions->parentWidget()); sub && host.mdi) {
      host.mdi->setActiveSubWindow(sub);
    }
    return gOptions;
  }
  gOptions = new TDlgOptions(host, std::move(editor));
  TDataDialog::ShowChild(gOptions);
  return gOptions;
}

TDlgOptions* TDlgOptions::Instance() { return gOptions; }

void TDlgOptions::UpdateEnabled() {
  elevation_->setEnabled(useElevation_->isChecked());
  editDepths_->setEnabled(printTZ_->isChecked());
}

// A missing hook or an empty result (cancel) leaves the current editor text unchanged.
void TDlgOptions::Browse() {
  if (!ChooseEditorFile) return;
  const QString chosen = ChooseEditorFile(this, editor_->text());
  if (!chosen.isEmpty()) editor_->setText(chosen);
}

// SkipLoad can stop a reload. Otherwise ApplyUnits runs before any number is set.
void TDlgOptions::LoadFromModel() {
  if (SkipLoad()) return;
  ApplyUnits();
  const auto& d = project().data;
  editor_->setText(editorSetting_.get ? editorSetting_.get() : QString());
  pinc_->SetNumber(d.PINC);
  // Only the two known settings select a button; anything else shows none.
  interpolate_->setAutoExclusive(false);
  maximum_->setAutoExclusive(false);
  interpolate_->setChecked(d.IMOD == 1);
  maximum_->setChecked(d.IMOD == 0);
  // Turning exclusivity off lets both buttons be cleared. For example, IMOD 2 leaves both
  // unchecked, and StoreToModel would then write 0.
  interpolate_->setAutoExclusive(true);
  maximum_->setAutoExclusive(true);
  useElevation_->setChecked(d.UseElevation == 1);
  elevation_->SetNumber(d.ValElevation);
  printTZ_->setChecked(d.PrintTZCurves == 1);
  compare_->setChecked(d.CompareMethodSets == 1);
  // Any evaluation other than kLayerMean shows per step, so exactly one of the two buttons ends up
  // checked.
  layerMean_->setChecked(d.Gec10Evaluation == settings::Evaluation::kLayerMean);
  perStep_->setChecked(d.Gec10Evaluation != settings::Evaluation::kLayerMean);
  roundPhi_->setChecked(d.Gec10RoundPhi == 1);
  UpdateEnabled();
}

// Returns true in every case; the check of the active field happens in closeEvent through
// ActiveFieldOK.
bool TDlgOptions::StoreToModel() {
  auto& d = project().data;
  if (editorSetting_.set) editorSetting_.set(editor_->text());
  StoreField(pinc_, d.PINC);
  // When neither sands button is checked, this stores 0, the same value as the maximum-values
  // setting.
  d.IMOD = interpolate_->isChecked() ? 1 : 0;
  d.UseElevation = useElevation_->isChecked() ? 1 : 0;
  StoreField(elevation_, d.ValElevation);
  d.PrintTZCurves = printTZ_->isChecked() ? 1 : 0;
  d.CompareMethodSets = compare_->isChecked() ? 1 : 0;
  d.Gec10Evaluation = layerMean_->isChecked() ? settings::Evaluation::kLayerMean : settings::Evaluation::kPerStep;
  d.Gec10RoundPhi = roundPhi_->isChecked() ? 1 : 0;
  return true;
}

// The print flag is written before the check, so it is kept even when the close is refused. With
// an invalid active field, that single write is recorded as a step and the window stays open.
// Otherwise Commit stores every field and records a step, and the window closes.
void TDlgOptions::closeEvent(QCloseEvent* e) {
  project().data.PrintTZCurves = printTZ_->isChecked() ? 1 : 0;
  if (!ActiveFieldOK()) {
    RecordChange(ChangeCaption());
    e->ignore();
    return;
  }
  Commit();
  e->accept();
}

// ---------------------------------------------------------------------------------------
// TTopLevelDialog

TTopLevelDialog::TTopLevelDialog(DialogHost& host, QWidget* parent) : TFieldDialog(host, parent) {
  // A tool window of the main window: it stays above the main window while it is open, also
  // when the main window is clicked.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  // Fields sit on content_ inside a scroll area, so every field stays reachable when the window is
  // cut down to the screen's work area.
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setFocusPolicy(Qt::NoFocus);  // the focus belongs to the fields
  // The scroll area owns this widget after setWidget; subclasses lay out their fields on it
  // through Content().
  content_ = new QWidget;
  scroll_->setWidget(content_);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll_);
}

// Sizes the window to its content. The maximum allows the content plus both scroll bars, and the
// window is resized to the bare content. PlaceInWorkArea then shrinks the window to the work area
// if needed, adding one scroll bar's width in the direction that is not cut, and centres it.
void TTopLevelDialog::FitIntoWorkArea() {
  content_->adjustSize();
  // The whole content, or as much of it as the work area holds (then it scrolls).
  const QSize whole = content_->sizeHint().expandedTo(content_->minimumSizeHint());
  // Clears earlier limits first, so a fixed size set by an earlier call cannot block the new size.
  setMinimumSize(0, 0);
  setMaximumSize(whole + QSize(scroll_->verticalScrollBar()->sizeHint().width(),
                               scroll_->horizontalScrollBar()->sizeHint().height()));
  resize(whole);
  PlaceInWorkArea(this, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // A window that shows everything keeps that size.
  if (size() == whole) setFixedSize(whole);
}

// On failure keepOnActivation_ is set, so the next activation skips LoadFromModel and the refused
// text stays for correction instead of being overwritten from the model.
bool TTopLevelDialog::StoreToModel() {
  const bool stored = ActiveFieldOK() && StoreValues();
  keepOnActivation_ = !stored;
  return stored;
}

// Activation reloads from the model unless the last store failed, and deactivation stores.
// storing_ blocks this handler while a store runs, because a message box shown during StoreValues
// changes activation and would otherwise start a nested load or store.
void TTopLevelDialog::changeEvent(QEvent* e) {
  TFieldDialog::changeEvent(e);
  if (e->type() != QEvent::ActivationChange || storing_) return;
  if (isActiveWindow()) {
    if (!keepOnActivation_) LoadFromModel();
    keepOnActivation_ = false;
    return;
  }
  // A window being hidden is not stored here; closing goes through closeEvent.
  if (!isVisible()) return;
  // Deactivation stores without checking the active field; a value that cannot be taken
  // (reported by StoreValues) brings the window back.
  storing_ = true;
  const bool stored = StoreValues();
  storing_ = false;
  // Example: the user clicks away while a settlement is invalid. stored is false, the window comes
  // back in front, and the activation that follows keeps the typed text because keepOnActivation_
  // is true.
  keepOnActivation_ = !stored;
  // What was taken is one step, also when a later value was refused.
  RecordChange(ChangeCaption());
  if (!stored) {
    raise();
    activateWindow();
  }
}

// storing_ keeps the activation handler out while Commit runs. On success Commit has already
// recorded the step. On failure the close is ignored, but the values taken before the refused one
// are still recorded.
void TTopLevelDialog::closeEvent(QCloseEvent* e) {
  storing_ = true;
  const bool stored = Commit();
  storing_ = false;
  if (!stored) {
    RecordChange(ChangeCaption());  // the values taken before the refused one
    e->ignore();
    return;
  }
  e->accept();
}

// ---------------------------------------------------------------------------------------
// TfrmVaryLength

TfrmVaryLength::TfrmVaryLength(DialogHost& host, QWidget* parent) : TTopLevelDialog(host, parent) {
  setWindowTitle(QStringLiteral("Multiple Shaft Lengths"));
  check_ = new QCheckBox(QStringLiteral("Evaluate Shaft Lengths (for Specified Diameter)"), this);
  pd_ = NewField(QStringLiteral("Maximum shaft &length "), QStringLiteral("L2"), std::nullopt, {}, false);
  pdmin_ = NewField(QStringLiteral("Minimum &shaft length "), QStringLiteral("L2"), std::nullopt, {}, false);
  pdincr_ = NewField(QStringLiteral("Shaft length increment"), QStringLiteral("L2"), std::nullopt, {}, false);

  // The notes are kept in a member, so UpdateEnabled can grey them out together with the fields.
  notes_ = {
      Note({QStringLiteral("* Should be at least 6 diameters "), QStringLiteral("   plus any exclusion zone defined.")},
           this),
      Note({QStringLiteral("- default: 70% maximum shaft length")}, this),
      Note({QStringLiteral("* A maximum of 100 increments"), QStringLiteral("  will be considered."),
            QStringLiteral("- default: 3 ft or 1 m")},
           this),
  };
  // Laid out on the scroll content, not on the window itself.
  auto* grid = new QGridLayout(Content());
  grid->addWidget(check_, 0, 0, 1, 3);
  AddFieldRow(grid, 1, pd_, notes_[0]);
  AddFieldRow(grid, 2, pdmin_, notes_[1]);
  AddFieldRow(grid, 3, pdincr_, notes_[2]);
  connect(check_, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  UpdateEnabled();
}

TfrmVaryLength* TfrmVaryLength::Open(DialogHost& host) { return OpenWindow(gVaryLength, host); }
TfrmVaryLength* TfrmVaryLength::Instance() { return gVaryLength; }

void TfrmVaryLength::UpdateEnabled() {
  const bool on = check_->isChecked();
  // Every field in fields_ and every note follows the checkbox; the checkbox itself stays enabled.
  for (TDataEdit* field : fields_) field->setEnabled(on);
  for (QLabel* note : notes_) note->setEnabled(on);
}

// No SkipLoad check here: when to reload is decided by TTopLevelDialog::changeEvent through
// keepOnActivation_.
void TfrmVaryLength::LoadFromModel() {
  ApplyUnits();
  const auto& d = project().data;
  check_->setChecked(d.IPENT == 1);
  pd_->SetNumber(d.PD);
  pdmin_->SetNumber(d.PDMIN);
  pdincr_->SetNumber(d.PDINCR);
  UpdateEnabled();
}

// Returns true in every case; nothing in this window refuses a value.
bool TfrmVaryLength::StoreValues() {
  auto& d = project().data;
  d.IPENT = check_->isChecked() ? 1 : 0;
  StoreField(pd_, d.PD);
  StoreField(pdmin_, d.PDMIN);
  StoreField(pdincr_, d.PDINCR);
  return true;
}

// ---------------------------------------------------------------------------------------
// TSettlementGrid

TSettlementGrid::TSettlementGrid(QWidget* parent) : QTableWidget(TfrmDesignCharts::kMaxPoints, 2, parent) {
  // Column 0 carries the point numbers, so the vertical header is hidden.
  verticalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

// While a cell is being edited, its new text lives only in the editor. Committing and closing it
// lets StoreValues read the typed value instead of the old one. Does nothing outside the editing
// state.
void TSettlementGrid::CommitEditor() {
  if (state() != QAbstractItemView::EditingState) return;
  if (QWidget* editor = indexWidget(currentIndex())) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

// ---------------------------------------------------------------------------------------
// TfrmDesignCharts

TfrmDesignCharts::TfrmDesignCharts(DialogHost& host, QWidget* parent) : TTopLevelDialog(host, parent) {
  setWindowTitle(QStringLiteral("LRFD Design Charts"));
  check_ = new QCheckBox(QStringLiteral("Compute LRFD Design Charts"), this);

  auto* variation = new QGroupBox(QStringLiteral("Shaft Length/Diameter Variation"), this);
  pd_ = NewField(QStringLiteral("Maximum shaft &length "), QStringLiteral("L2"), std::nullopt, {}, false);
  pdmin_ = NewField(QStringLiteral("Minimum &shaft length "), QStringLiteral("L2"), std::nullopt, {}, false);
  pdincr_ = NewField(QStringLiteral("Shaft length increment"), QStringLiteral("L2"), std::nullopt, {}, false);
  diamincr_ = NewField(QStringLiteral("Shaft diameter increment"), QStringLiteral("L2"), std::nullopt, {}, false);
  auto* variationGrid = new QGridLayout(variation);
  QLabel* notes[] = {
      Note({QStringLiteral("* Should be at least 6 diameters "), QStringLiteral("   plus any exclusion zone defined.")},
           variation),
      Note({QStringLiteral("- default: 30% maximum shaft length")}, variation),
      Note({QStringLiteral("* A maximum of 100 increments"), QStringLiteral("  will be considered."),
            QStringLiteral("- default: 3 ft or 1 m")},
           variation),
      Note({QStringLiteral("* A maximum of 20 increments"), QStringLiteral("- default: 0.5 ft or .15 m")}, variation),
  };
  AddFieldRow(variationGrid, 0, pd_, notes[0]);
  AddFieldRow(variationGrid, 1, pdmin_, notes[1]);
  AddFieldRow(variationGrid, 2, pdincr_, notes[2]);
  AddFieldRow(variationGrid, 3, diamincr_, notes[3]);

  auto* settlements = new QGroupBox(QStringLiteral("Defined Settlements"), this);
  npoints_ = NewField(QStringLiteral("Number of Points"), {}, std::nullopt, {}, false);
  npoints_->SetIntegerOnly(true);
  // The field checks its own range, 1 to kMaxPoints. The 5 set below is only the value shown
  // before the first load.
  npoints_->SetMaxVal(kMaxPoints);
  npoints_->SetMinVal(1);
  npoints_->SetNumber(5);
  npoints_->setFixedWidth(50);
  up_ = new QToolButton(settlements);
  up_->setArrowType(Qt::UpArrow);
  down_ = new QToolButton(settlements);
  down_->setArrowType(Qt::DownArrow);
  grid_ = new TSettlementGrid(settlements);
  grid_->setMinimumHeight(200);
  auto* spin = new QHBoxLayout;
  spin->addWidget(npoints_->EditLabel());
  spin->addWidget(npoints_);
  spin->addWidget(up_);
  spin->addWidget(down_);
  spin->addStretch(1);
  auto* settlementsLayout = new QVBoxLayout(settlements);
  settlementsLayout->addLayout(spin);
  settlementsLayout->addWidget(grid_);

  connect(check_, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  // Typing a number shows that many rows at once; partial or invalid text leaves the rows as they
  // are.
  connect(npoints_, &QLineEdit::textChanged, this, [this] { NumberChanged(); });
  connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });

  auto* layout = new QVBoxLayout(Content());
  layout->addWidget(check_);
  auto* groups = new QHBoxLayout;
  groups->addWidget(variation);
  groups->addWidget(settlements);
  layout->addLayout(groups);

  // The groups and the notes are greyed out together with the fields by UpdateEnabled.
  dependents_ = {variation, settlements};
  for (QLabel* note : notes) dependents_.push_back(note);
  UpdateEnabled();
}

TfrmDesignCharts* TfrmDesignCharts::Open(DialogHost& host) { return OpenWindow(gDesignCharts, host); }
TfrmDesignCharts* TfrmDesignCharts::Instance() { return gDesignCharts; }

void TfrmDesignCharts::UpdateEnabled() {
  const bool on = check_->isChecked();
  for (QWidget* w : dependents_) w->setEnabled(on);
  for (TDataEdit* field : fields_) field->setEnabled(on);
  up_->setEnabled(on);
  down_->setEnabled(on);
  grid_->setEnabled(on);
}

// Counts the visible rows. Step starts from this count when the field's text is not a number.
int TfrmDesignCharts::ShownPoints() const {
  int n = 0;
  for (int row = 0; row < grid_->rowCount(); ++row) {
    if (!grid_->isRowHidden(row)) ++n;
  }
  return n;
}

void TfrmDesignCharts::ShowPoints(int n) {
  // Rows are hidden, not removed, so a row that comes back keeps its text.
  for (int row = 0; row < grid_->rowCount(); ++row) grid_->setRowHidden(row, row >= n);
}

// Only a whole number from 1 to kMaxPoints changes the rows. For example, 2.5 or 0 is ignored and
// the last shown count remains.
void TfrmDesignCharts::NumberChanged() {
  double v = 0;
  if (!npoints_->TryNumber(v) || v != std::trunc(v) || v < 1 || v > kMaxPoints) return;
  ShowPoints(static_cast<int>(v));
}

// Starts from the field's number, rounded and clamped to 1..10: for example, 3.6 becomes 4, and
// the up button gives 5. Text that is not a number starts from the shown row count. The result is
// clamped to 1..kMaxPoints before it is written back.
void TfrmDesignCharts::Step(int delta) {
  double v = 0;
  const int current = npoints_->TryNumber(v) && std::isfinite(v) ? static_cast<int>(std::clamp(std::round(v), 1.0, 10.0))
                                                                  : ShownPoints();
  npoints_->SetNumber(std::clamp(current + delta, 1, kMaxPoints));
}

void TfrmDesignCharts::LoadFromModel() {
  ApplyUnits();
  const auto& d = project().data;
  check_->setChecked(d.IChart == 1);

  // The settlement heading follows the unit system: fUnits 2 gives metres, and any other value
  // gives inches.
  grid_->setHorizontalHeaderLabels(
      {QStringLiteral("N"), d.fUnits == 2 ? QStringLiteral("Settlement (m)") : QStringLiteral("Settlement (in)")});
  // Every row is rebuilt on each load. Column 0 gets a read-only point number and column 1 starts
  // at 1. Only the first n rows then get values from PDSETT, so rows beyond the count hold 1.
  for (int row = 0; row < kMaxPoints; ++row) {
    auto* number = new QTableWidgetItem(QString::number(row + 1));
    number->setFlags(Qt::ItemIsEnabled);
    grid_->setItem(row, 0, number);
    grid_->setItem(row, 1, new QTableWidgetItem(QStringLiteral("1")));
  }

  pd_->SetNumber(d.PD);
  pdmin_->SetNumber(d.PDMIN);
  pdincr_->SetNumber(d.PDINCR);
  diamincr_->SetNumber(d.DIAMINCR);
  npoints_->SetNumber(d.NPOINTPD);  // limited to 1..10 by the field

  // Clamped apart from the field, so the loop below stays within the grid's rows even when
  // NPOINTPD is out of range.
  const int n = std::clamp(d.NPOINTPD, 1, kMaxPoints);
  ShowPoints(n);
  for (int i = 0; i < n; ++i) {
    grid_->item(i, 1)->setText(QString::fromStdString(project::FormatGeneral(d.PDSETT[static_cast<std::size_t>(i)], 8)));
  }
  UpdateEnabled();
}

bool TfrmDesignCharts::StoreValues() {
  // The open editor is committed first, so a cell still being edited is read with its new text.
  grid_->CommitEditor();
  auto& d = project().data;
  d.IChart = check_->isChecked() ? 1 : 0;
  StoreField(pd_, d.PD);
  StoreField(pdmin_, d.PDMIN);
  StoreField(pdincr_, d.PDINCR);
  StoreField(diamincr_, d.DIAMINCR);
  StoreField(npoints_, d.NPOINTPD);
  // An unchecked entry may lie outside the table of settlements.
  d.NPOINTPD = std::clamp(d.NPOINTPD, 1, kMaxPoints);

  // Settlements are evaluated as expressions in point order, and the first one that throws stops
  // the store. Earlier points are already written, the message shows the text and the 1-based
  // point number, and the bad cell becomes current. Returning false brings the window back through
  // changeEvent, or keeps it open through closeEvent.
  for (int i = 0; i < d.NPOINTPD; ++i) {
    const QTableWidgetItem* item = grid_->item(i, 1);
    const QString text = item ? item->text() : QString();
    try {
      d.PDSETT[static_cast<std::size_t>(i)] = project::EvaluateExpression(text.toStdString());
    } catch (const std::exception&) {
      Inform(QStringLiteral("'%1' is not a valid settlement (point %2).").arg(text).arg(i + 1));
      grid_->setCurrentCell(i, 1);
      return false;
    }
  }
  return true;
}

}  // namespace korva::dialogs
