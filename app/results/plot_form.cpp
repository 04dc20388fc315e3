/*
 * Shows a graph in a window inside an MDI area, with the dialogs its Plot menu opens, and prints
 * it or saves it as a picture. Each window draws one TGraphPlot. Layout computes drawWindow_ from
 * the window size, paintEvent draws it with DrawPlot, and a floating legend list shows the active
 * curves through legendCurves_, which maps legend entries to curve numbers and is matched by the
 * checkable curve actions at the end of the Plot menu. Mouse events show the pointer's values in
 * the title, zoom in with a rubber band and zoom out with a right click, all by changing
 * graph_.View.LogicBounds. Print and save draw the same plot under a page header, writing files
 * under a temporary name first. Running dialogs, choosing file names, asking about printers and
 * showing messages all go through function members set in the constructor, which other code can
 * replace.
 */
#include "plot_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QSaveFile>
#include <QStyledItemDelegate>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "data_edit.h"
#include "evaluator.h"

namespace korva::results {
namespace {

// The window's font height (Times New Roman, 14 pixels): the base of its layout.
constexpr int kWindowFontHeight = 14;
// The legend list's font height at creation, in pixels.
constexpr int kLegendPixelHeight = 15;
// Pictures above this many pixels are refused as "not enough memory" before allocation
// (1 GiB at 32 bits per pixel).
constexpr qint64 kMaxPicturePixels = qint64(1) << 28;

// A saved picture is small: its heading is only a little larger than its text.
constexpr double kPictureHeadingScale = 1.2;

// Shown by SavePicture when the picture is larger than kMaxPicturePixels or cannot be allocated.
const QString kNoMemory = QStringLiteral("There is not enough memory to complete this task.");

// Converts the graph model's std::string texts for Qt; fromStdString reads them as UTF-8.
QString ToQ(const std::string& s) { return QString::fromStdString(s); }

// The permissions a file written at `path` gets: those of the file it replaces, else what
// the user's umask leaves of read and write for everyone.
std::filesystem::perms NewFilePermissions(const std::filesystem::path& path) {
  // The error code keeps the call from throwing; a missing file or unreadable status falls through
  // to the umask branch.
  std::error_code ec;
  const std::filesystem::perms old = std::filesystem::status(path, ec).permissions();
  if (!ec && old != std::filesystem::perms::unknown) return old;
  // The umask can only be read by setting it, so it is set to 0 and put straight back on the next
  // line.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // For example, a umask of 022 gives 0666 & ~022 = 0644: read and write for the owner, read for
  // the rest.
  return static_cast<std::filesystem::perms>(0666 & ~mask);
}

// A curve name as a menu entry caption: '&' is shown, not taken as a mnemonic.
QString MenuText(QString s) { return s.replace(QLatin1Char('&'), QStringLiteral("&&")); }

// Round half to even, clamped into the int range (negative and NaN give 0).
int RoundPixels(double v) {
  // Written as a negated comparison so NaN, for which every comparison is false, also returns 0.
  if (!(v > 0.0)) return 0;
  // Clamps a little below INT_MAX (2147483647), so the cast below cannot overflow.
  if (v > 2.0e9) return 2000000000;
  // nearbyint follows the current rounding mode, round-to-nearest-even by default: 2.5 gives 2,
  // and 3.5 gives 4.
  return static_cast<int>(std::nearbyint(v));
}

// Paints a legend entry: its text in its colour on white, 4 pixels from the left edge.
class TLegendDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Filling with white on every paint hides any hover or selection highlight. The colour comes
  // from the ForegroundRole that UpdateLegendEntry sets.
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // save and restore keep the font and pen changes from reaching the next entry painted with the
    // same painter.
    p->save();
    p->fillRect(option.rect, Qt::white);
    p->setFont(option.font);
    p->setPen(index.data(Qt::ForegroundRole).value<QBrush>().color());
    p->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                index.data(Qt::DisplayRole).toString());
    p->restore();
  }
};

// With autoDefault off, pressing Enter in a line edit does not press the button that had the focus
// last, so Enter in the legend dialog's edit only finishes the edit.
QPushButton* PlainButton(const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// ---- Graph Caption ----------------------------------------------------------------------------

TGraphCaptionDialog::TGraphCaptionDialog(const QString& caption, bool onTop, QWidget* parent)
    : QDialog(parent) {
  // Accepted or not, the caller reads Caption and OnTop afterwards. The object names let code find
  // each child widget by name.
  setWindowTitle(tr("Graph Caption"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(tr("Enter Graph Caption"), this);
  edit_ = new QLineEdit(caption, this);
  edit_->setObjectName(QStringLiteral("caption"));
  label->setBuddy(edit_);
  auto* group = new QGroupBox(tr("Caption Location"), this);
  auto* groupLayout = new QHBoxLayout(group);
  top_ = new QRadioButton(tr("Top"), group);
  top_->setObjectName(QStringLiteral("top"));
  bottom_ = new QRadioButton(tr("Bottom"), group);
  bottom_->setObjectName(QStringLiteral("bottom"));
  groupLayout->addWidget(top_);
  groupLayout->addWidget(bottom_);
  (onTop ? top_ : bottom_)->setChecked(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(label);
  layout->addWidget(edit_);
  layout->addWidget(group);
  layout->addWidget(buttons);
}

// Caption is the edit's text as typed, so it may be empty.
QString TGraphCaptionDialog::Caption() const { return edit_->text(); }
bool TGraphCaptionDialog::OnTop() const { return top_->isChecked(); }

// ---- Legend (curve names) ---------------------------------------------------------------------

TLineNamesDialog::TLineNamesDialog(const QStringList& names, QWidget* parent) : QDialog(parent) {
  // The list holds one entry per curve name in the order given. The edit below it renames the
  // current entry.
  setWindowTitle(tr("Legend"));
  setSizeGripEnabled(true);
  setMinimumSize(195, 167);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  auto* listLabel = new QLabel(tr("Select line to modify:"), this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lines"));
  list_->addItems(names);
  listLabel->setBuddy(list_);
  auto* editLabel = new QLabel(tr("Type new legend below:"), this);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("name"));
  editLabel->setBuddy(edit_);
  auto* ok = PlainButton(tr("OK"), this);
  ok->setObjectName(QStringLiteral("ok"));
  auto* cancel = PlainButton(tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(10, 0, 10, 0);
  buttons->addWidget(ok);
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  layout->addWidget(listLabel);
  layout->addWidget(list_, 1);
  layout->addWidget(editLabel);
  layout->addWidget(edit_);
  layout->addLayout(buttons);

  // The message hook defaults to a box titled like the dialog; EditLegend replaces it with the
  // graph window's own hook.
  information = [this](const QString& text) {
    QMessageBox::information(this, windowTitle(), text);
  };
  connect(ok, &QPushButton::clicked, this, &TLineNamesDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Changing the selection first keeps what was typed for the entry being left.
  connect(list_, &QListWidget::currentRowChanged, this, [this] {
    // currentRowChanged fires after the current row has moved, so StoreEdit writes to editRow_
    // (the row being left) before LoadSelected points editRow_ at the new row.
    StoreEdit();
    LoadSelected();
  });
  // editingFinished also fires when the edit loses focus, so a name typed and then left is stored
  // without changing rows.
  connect(edit_, &QLineEdit::editingFinished, this, [this] { StoreEdit(); });
  // Selecting the first row fires currentRowChanged, which fills the edit. StoreEdit finds no item
  // for the row it held before and returns at once.
  if (list_->count() > 0) list_->setCurrentRow(0);
}

// Reads the names back from the list items, which StoreEdit keeps up to date. Text still in the
// edit counts only after accept has stored it.
QStringList TLineNamesDialog::Names() const {
  QStringList names;
  for (int i = 0; i < list_->count(); ++i) names << list_->item(i)->text();
  return names;
}

void TLineNamesDialog::LoadSelected() {
  // editRow_ records which row the edit belongs to, because by the time StoreEdit runs the list's
  // current row may already be a different one.
  editRow_ = list_->currentRow();
  QListWidgetItem* item = list_->item(editRow_);
  edit_->setText(item ? item->text() : QString());
  edit_->setModified(false);
  QPalette pal = edit_->palette();
  // The edit's text takes the colour of the curve, by its row; with an empty list the row is -1
  // and the text is black.
  pal.setColor(QPalette::Text, editRow_ >= 0 ? LineColor(editRow_) : QColor(Qt::black));
  edit_->setPalette(pal);
}

bool TLineNamesDialog::StoreEdit() {
  QListWidgetItem* item = list_->item(editRow_);
  // Returns true (nothing refused) when there is no row to write to, and while storing_ is set by
  // the empty-name branch below.
  if (!item || storing_) return true;
  if (edit_->text().isEmpty()) {
    // The old name goes back before the message, so that the focus change the message
    // causes finds a valid text.
    storing_ = true;
    edit_->setText(item->text());
    edit_->setModified(false);
    if (information) information(tr("The line must have a name!"));
    storing_ = false;
    // Only an empty name gives false, and the old name is back in the edit by then.
    return false;
  }
  // Any non-empty text is taken as it is, including only spaces or a name another curve already
  // has.
  item->setText(edit_->text());
  return true;
}

void TLineNamesDialog::accept() {
  // The text still in the edit is stored first, and an empty name keeps the dialog open.
  if (!StoreEdit()) return;
  QDialog::accept();
}

// ---- Active Curves ------------------------------------------------------------------------------

TActiveLinesDialog::TActiveLinesDialog(const QStringList& names, const std::vector<bool>& active,
                                       QWidget* parent)
    : QDialog(parent), names_(names), active_(active) {
  // Brings the flags to one per name: missing flags start as active, and flags past the last name
  // are dropped.
  active_.resize(static_cast<std::size_t>(names_.size()), true);
  setWindowTitle(tr("Active Curves"));
  setSizeGripEnabled(true);
  setMinimumSize(190, 234);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Select Curve to Active/Desactive"), this));
  auto* headings = new QHBoxLayout;
  headings->addWidget(new QLabel(tr("Active :"), this));
  headings->addWidget(new QLabel(tr("Curve"), this), 1);
  layout->addLayout(headings);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("curves"));
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A fixed-pitch font keeps " yes : " and " no  : " in one column.
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Rows are in the same order as names_ and active_, so a row number indexes both.
  for (int i = 0; i < names_.size(); ++i)
    list_->addItem(RowText(active_[static_cast<std::size_t>(i)], names_[i]));
  layout->addWidget(list_, 1);

  auto* toggle = PlainButton(tr("Activate/Deactivate Selected"), this);
  toggle->setObjectName(QStringLiteral("toggleSelected"));
  auto* all = PlainButton(tr("Activate All"), this);
  all->setObjectName(QStringLiteral("activateAll"));
  auto* none = PlainButton(tr("Deactivate All"), this);
  none->setObjectName(QStringLiteral("deactivateAll"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(toggle);
  layout->addWidget(all);
  layout->addWidget(none);
  layout->addWidget(buttons);

  connect(toggle, &QPushButton::clicked, this, &TActiveLinesDialog::ToggleSelected);
  connect(all, &QPushButton::clicked, this, [this] { SetAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { SetAll(false); });
  connect(list_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { ToggleRow(list_->row(item)); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  if (list_->count() > 0) list_->setCurrentRow(0);
}

// For example, an active curve "Depth" is shown as " yes :    Depth", and an inactive one as " no
// :    Depth".
QString TActiveLinesDialog::RowText(bool active, const QString& name) {
  return (active ? QStringLiteral(" yes : ") : QStringLiteral(" no  : ")) + QStringLiteral("   ") +
         name;
}

void TActiveLinesDialog::UpdateRow(int row) {
  // Skips rows with no list item, so an index past the list's end does nothing.
  if (QListWidgetItem* item = list_->item(row))
    item->setText(RowText(active_[static_cast<std::size_t>(row)], names_[row]));
}

void TActiveLinesDialog::ToggleRow(int row) {
  // Row -1, for example from a double-click on no item, and rows past the end are ignored.
  if (row < 0 || row >= static_cast<int>(active_.size())) return;
  active_[static_cast<std::size_t>(row)] = !active_[static_cast<std::size_t>(row)];
  UpdateRow(row);
}

void TActiveLinesDialog::ToggleSelected() {
  // Each selected row flips on its own, so a selection with active and inactive rows swaps every
  // one of them.
  for (int row = 0; row < list_->count(); ++row)
    if (list_->item(row)->isSelected()) ToggleRow(row);
}

void TActiveLinesDialog::SetAll(bool active) {
  // Sets every flag and rewrites every row text, whatever is selected.
  for (int row = 0; row < static_cast<int>(active_.size()); ++row) {
    active_[static_cast<std::size_t>(row)] = active;
    UpdateRow(row);
  }
}

// ---- Save Attributes ---------------------------------------------------------------------------

int TPictureSize::HeightPixels() const { return RoundPixels(PixelsPerInch * HeightInches); }
// For example, the dialog's starting values of 6 inches at 72 pixels per inch give 432 pixels, and
// 4 inches give 288.
int TPictureSize::WidthPixels() const { return RoundPixels(PixelsPerInch * WidthInches); }

TSaveAttributesDialog::TSaveAttributesDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Save Attributes"));
  // The default message hook shows a box with only an OK button, titled like the dialog.
  information = [this](const QString& text) {
    QMessageBox::information(this, windowTitle(), text, QMessageBox::Ok);
  };
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // Builds one numeric field with its range and caption and adds it to the form under its own
  // label. Its messages go through the dialog's hook, which is read when a message is shown, so
  // replacing information later still reaches the fields.
  const auto field = [this, form](const char* name, const QString& caption, double value,
                                  double minimum, double maximum, bool integer) {
    auto* edit = new controls::TDataEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->SetIntegerOnly(integer);
    edit->SetMinVal(minimum);
    edit->SetMaxVal(maximum);
    edit->SetNumber(value);
    edit->SetCaption(caption);
    edit->information = [this](const QString& text) {
      if (information) information(text);
    };
    form->addRow(edit->EditLabel(), edit);
    return edit;
  };
  // Sizes from 2 to 100 inches and 10 to 2400 pixels per inch allow up to 240000 pixels a side;
  // SavePicture refuses pictures over kMaxPicturePixels.
  height_ = field("height", tr("&Height (in)"), 4.0, 2.0, 100.0, false);
  width_ = field("width", tr("&Width (in)"), 6.0, 2.0, 100.0, false);
  ppi_ = field("pixelsPerInch", tr("&Pixels Per Inch"), 72, 10, 2400, true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void TSaveAttributesDialog::accept() {
  // The fields are checked in the order height, width, pixels per inch, and the first one that
  // refuses stops the dialog from closing.
  for (controls::TDataEdit* edit : {height_, width_, ppi_})
    if (!edit->CloseQuery()) return;  // the field showed its message and has the focus
  QDialog::accept();
}

TPictureSize TSaveAttributesDialog::Size() const {
  // A field whose text is not a number or lies outside its range gives the TPictureSize default
  // for that value.
  const auto value = [](const controls::TDataEdit* edit, double fallback) {
    double v = fallback;
    if (!edit->TryNumber(v) || !(v >= edit->MinVal() && v <= edit->MaxVal())) v = fallback;
    return v;
  };
  const TPictureSize defaults;
  return TPictureSize{value(height_, defaults.HeightInches), value(width_, defaults.WidthInches),
                      static_cast<int>(std::lround(value(ppi_, defaults.PixelsPerInch)))};
}

// ---- The graph window -------------------------------------------------------------------------

TPlotForm::TPlotForm(TGraphPlot& graph, QWidget* parent) : QWidget(parent), graph_(graph) {
  // WA_OpaquePaintEvent tells Qt that the paint event paints every pixel of the window.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Mouse tracking sends mouseMoveEvent without a button held down, which the title read-out
  // needs.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setFont(PlotFont(kWindowFontHeight, false));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  setWindowTitle(ToQ(graph_.Caption));
  resize(800, 600);

  // The hooks below use the real Qt dialogs and message boxes. Other code can replace any of them
  // after construction.
  execDialog = [](QDialog& d) { return d.exec(); };
  // Returns the chosen path, or an empty string when the dialog is cancelled. The filter text
  // lists its filters separated by ";;".
  chooseSaveName = [this](const QString& title, const QString& filter, const QString& suffix) {
    QFileDialog dlg(this, title);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters(filter.split(QStringLiteral(";;")));
    dlg.setDefaultSuffix(suffix);
    // The default extension follows the chosen filter ("*.png" -> "png").
    connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString& f) {
      // For example, "PNG image (*.png)" gives "png)" after the "*.", and the text before ')'
      // gives the suffix "png".
      const int star = f.indexOf(QStringLiteral("*."));
      if (star >= 0) dlg.setDefaultSuffix(f.mid(star + 2).section(QLatin1Char(')'), 0, 0));
    });
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return dlg.selectedFiles().constFirst();
  };
  // Print uses this to choose between the print dialog and writing a PDF file.
  printersInstalled = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
  printDialog = [this](QPrinter& printer) {
    QPrintDialog dlg(&printer, this);
    return dlg.exec() == QDialog::Accepted;
  };
  pageSetupDialog = [this](QPrinter& printer) {
    QPageSetupDialog dlg(&printer, this);
    return dlg.exec() == QDialog::Accepted;
  };
  information = [this](const QString& text) {
    QMessageBox::information(this, windowTitle(), text);
  };
  // The page header carries the plain caption and the date. PrintOn and SavePicture call this hook
  // when they draw.
  pageHeader = [this] { return TPageHeader{PlainTitle(), {}, {}, PageDate()}; };
  pageHeader = [this] { return TPageHeader{PlainTitle(), {}, {}, PageDate()}; };

  // The band is a child of the window, so its geometry uses the same window coordinates as the
  // mouse events.
  band_ = new QRubberBand(QRubberBand::Rectangle, this);

  // The legend is a child widget floating over the plot. Without selection or focus a click
  // highlights nothing, and the delegate paints each entry.
  legend_ = new QListWidget(this);
  legend_->setObjectName(QStringLiteral("legend"));
  legend_->setItemDelegate(new TLegendDelegate(legend_));
  legend_->setSelectionMode(QAbstractItemView::NoSelection);
  legend_->setFocusPolicy(Qt::NoFocus);
  legend_->setFrameShape(QFrame::Box);
  legend_->setLineWidth(1);
  // With no scroll bars, the legend must be sized to show every entry; ResizeLegend does that.
  legend_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  legend_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  legend_->setUniformItemSizes(true);
  legend_->setCursor(Qt::SizeAllCursor);
  QPalette lp = legend_->palette();
  lp.setColor(QPalette::Base, Qt::white);
  legend_->setPalette(lp);
  // The viewport receives the legend's mouse events (dragging, double-clicks). The list itself
  // receives the Move events that eventFilter uses to learn the user's place.
  legend_->viewport()->installEventFilter(this);
  legend_->installEventFilter(this);
  // Rebuild decides whether the legend is shown.
  legend_->hide();

  // CreateMenu must run first: BuildLegend adds curve actions to plotMenu_, and RefreshMenuChecks
  // reads the menu's actions.
  CreateMenu();
  Rebuild();
}

TPlotForm::~TPlotForm() = default;

void TPlotForm::Rebuild() {
  // A form whose view does not reset is not valid; Show deletes such a form instead of showing it.
  valid_ = ResetView(graph_);
  ActivateCurves(graph_);
  // The legend's font size in points: 11 for its 15-pixel font on a 96 dpi screen.
  const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
  // On a 120 dpi screen this gives 15 * 72 / 120 = 9 points. The result is never below 1.
  graph_.LegendFont = std::max(1, static_cast<int>(std::lround(kLegendPixelHeight * 72.0 / dpi)));
  // The entries are built before ResizeLegend measures their names, and the size is known before
  // Layout places the legend.
  BuildLegend();
  ResizeLegend();
  legend_->setVisible(graph_.HasSomethingToDraw() && graph_.ShowLegend);
  RefreshMenuChecks();
  setWindowTitle(ToQ(graph_.Caption));
  // Layout(true) forgets any place the user dragged the legend to.
  Layout(true);
}

// Windows are matched by the address of their graph, so each graph object has at most one window
// in the area.
TPlotForm* TPlotForm::Find(QMdiArea* area, const TGraphPlot& graph) {
  if (!area) return nullptr;
  for (QMdiSubWindow* sub : area->subWindowList()) {
    auto* form = qobject_cast<TPlotForm*>(sub->widget());
    if (form && &form->graph_ == &graph) return form;
  }
  return nullptr;
}

TPlotForm* TPlotForm::Show(QMdiArea* area, TGraphPlot& graph) {
  if (!area) return nullptr;
  if (TPlotForm* form = Find(area, graph)) {
    // An existing window is shown again and activated, first restored if minimized, instead of
    // being opened a second time.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
      if (sub->isMinimized()) sub->showNormal();
      sub->show();
      area->setActiveSubWindow(sub);
    }
    return form;
  }
  // The form starts without a parent; addSubWindow gives it one below.
  auto* form = new TPlotForm(graph);
  if (!form->IsValid()) {
    delete form;
    return nullptr;
  }
  QMdiSubWindow* sub = area->addSubWindow(form);
  // Closing the subwindow deletes it, and with it the form it owns.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->showMaximized();
  area->setActiveSubWindow(sub);
  return form;
}

QPoint TPlotForm::Ppi() const {
  // Falls back to 96 dots per inch for any axis whose logical resolution is not positive.
  return QPoint(logicalDpiX() > 0 ? logicalDpiX() : 96, logicalDpiY() > 0 ? logicalDpiY() : 96);
}

bool TPlotForm::CurveExists(int curve) const { return curve >= 0 && curve < graph_.LineCount(); }

// ---- Plot menu ----------------------------------------------------------------------------------

void TPlotForm::CreateMenu() {
  // The window builds the menu but does not place it anywhere; other code adds plotMenu_ to a menu
  // bar.
  plotMenu_ = new QMenu(tr("&Plot"), this);
  plotMenu_->setObjectName(QStringLiteral("plotMenu"));

  showLegend_ = plotMenu_->addAction(tr("Show &Legend"), this, &TPlotForm::ToggleLegend);
  showLegend_->setCheckable(true);
  showLayers_ = plotMenu_->addAction(tr("Show &Soil Layer"), this, &TPlotForm::ToggleLayers);
  showLayers_->setCheckable(true);

  // A radio submenu whose entries carry their value; `apply` receives the chosen value.
  const auto choices = [this](const QString& title, const std::vector<std::pair<QString, int>>& items,
                              void (TPlotForm::*apply)(int)) {
    QMenu* menu = plotMenu_->addMenu(title);
    auto* group = new QActionGroup(menu);
    // ExclusiveOptional lets no entry be checked, so a graph value that matches no entry (say
    // Markers = 4) shows every entry unchecked.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const auto& [text, value] : items) {
      QAction* a = menu->addAction(text);
      a->setCheckable(true);
      a->setData(value);
      group->addAction(a);
      // The value is copied into the lambda so that each action applies its own number.
      const int v = value;
      connect(a, &QAction::triggered, this, [this, apply, v] { (this->*apply)(v); });
    }
    return menu;
  };
  markersMenu_ = choices(tr("Show &Markers"),
                         {{tr("&Never"), 0},
                          {tr("Every &Increment"), 1},
                          {tr("Every &2 Increments"), 2},
                          {tr("Every &3 Incrments"), 3},
                          {tr("Every &5 Increments"), 5},
                          {tr("Every &10 Incements"), 10}},
                         &TPlotForm::SetMarkers);
  // Font sizes are in tenths of the default: 15 is 1.5 times. ResizeLegend computes SizeFont *
  // LegendFont / 10.
  fontMenu_ = choices(tr("&Font Size"),
                      {{tr("&Default"), 10},
                       {tr("1.5 * Default"), 15},
                       {tr("2 * Default"), 20},
                       {tr("2.5 * Default"), 25},
                       {tr("3 * Default"), 30},
                       {tr("4 * Default"), 40}},
                      &TPlotForm::SetFontSize);
  widthMenu_ = choices(tr("Line &Width"),
                       {{tr("&Default"), 1},
                        {tr("2 * Default"), 2},
                        {tr("4 * Default"), 4},
                        {tr("6 * Default"), 6},
                        {tr("10 * Default"), 10}},
                       &TPlotForm::SetLineWidth);

  plotMenu_->addAction(tr("&Graph Title"), this, &TPlotForm::EditGraphTitle);
  plotMenu_->addAction(tr("&Edit Legend"), this, &TPlotForm::EditLegend);
  plotMenu_->addAction(tr("&Active Curves"), this, &TPlotForm::EditActiveCurves);
  plotMenu_->addSeparator();
  // Print and Page Setup stay enabled without an installed printer: printing then writes
  // a PDF file.
  plotMenu_->addAction(tr("&Print..."), this, &TPlotForm::Print);
  plotMenu_->addAction(tr("Page Set&up"), this, &TPlotForm::PageSetup);
  plotMenu_->addAction(tr("Save To &Disk..."), this, &TPlotForm::SaveToDisk);
  // BuildLegend appends one checkable action per legend entry after this separator, at the end of
  // the menu.
  curveSeparator_ = plotMenu_->addSeparator();

  // The checks are refreshed each time a menu opens, so they follow graph changes made outside
  // this window.
  connect(plotMenu_, &QMenu::aboutToShow, this, &TPlotForm::RefreshMenuChecks);
  connect(markersMenu_, &QMenu::aboutToShow, this, &TPlotForm::RefreshMenuChecks);
  // Ctrl+Z is the program's Undo; the Plot menu opens from the menu bar (Alt+P).
}

void TPlotForm::RefreshMenuChecks() {
  // The Show Legend entry is hidden when there is nothing to draw, and Show Soil Layer when the
  // graph has no layer lines.
  showLegend_->setVisible(graph_.HasSomethingToDraw());
  showLegend_->setChecked(graph_.ShowLegend);
  showLayers_->setVisible(graph_.LayerLineCount() > 0);
  showLayers_->setChecked(graph_.ShowLayers);
  fontMenu_->menuAction()->setVisible(graph_.ShowFontWidth);
  widthMenu_->menuAction()->setVisible(graph_.ShowFontWidth);
  const auto check = [](QMenu* menu, int value) {
    for (QAction* a : menu->actions()) a->setChecked(a->data().toInt() == value);
  };
  check(markersMenu_, graph_.Markers);
  check(fontMenu_, graph_.SizeFont);
  check(widthMenu_, graph_.WidthLine);
  // curveActions_ and legendCurves_ have the same length, kept by BuildLegend, so k indexes both.
  for (std::size_t k = 0; k < curveActions_.size(); ++k) {
    const int curve = legendCurves_[k];
    curveActions_[k]->setChecked(CurveExists(curve) && graph_.Lines(curve).Visible);
  }
}

void TPlotForm::ToggleLegend() {
  graph_.ShowLegend = !graph_.ShowLegend;
  // The legend is shown only when it is switched on and there is something to draw.
  legend_->setVisible(graph_.ShowLegend && graph_.HasSomethingToDraw());
  RefreshMenuChecks();
}

void TPlotForm::ToggleLayers() {
  graph_.ShowLayers = !graph_.ShowLayers;
  // Showing or hiding the layers lays the plot out again, which also forgets the user's legend
  // place.
  RefreshMenuChecks();
  Layout(true);
}

void TPlotForm::SetMarkers(int every) {
  // Markers only change the drawing, so a repaint is enough.
  graph_.Markers = every;
  RefreshMenuChecks();
  update();
}

void TPlotForm::SetFontSize(int sizeFont) {
  // The text size changes the legend's size and the plot's layout, so the legend is resized before
  // the layout is computed.
  graph_.SizeFont = sizeFont;
  ResizeLegend();
  RefreshMenuChecks();
  Layout(true);
}

void TPlotForm::SetLineWidth(int width) {
  // Line width only changes the drawing, so a repaint is enough.
  graph_.WidthLine = width;
  RefreshMenuChecks();
  update();
}

// ---- Legend -------------------------------------------------------------------------------------

void TPlotForm::BuildLegend() {
  legendCurves_.clear();
  // legendCurves_ maps each legend entry to a curve number, for active curves only. For example,
  // four curves with curve 1 inactive give {0, 2, 3}, so entry 1 is curve 2.
  for (int i = 0; i < graph_.LineCount(); ++i)
    if (graph_.Lines(i).Active) legendCurves_.push_back(i);
  const int n = static_cast<int>(legendCurves_.size());

  // Entries are reused in place; missing ones appended, surplus ones removed from the end.
  while (legend_->count() > n) delete legend_->takeItem(legend_->count() - 1);
  while (legend_->count() < n) legend_->addItem(QString());
  // Deleting a QAction also removes it from the menu.
  while (static_cast<int>(curveActions_.size()) > n) {
    delete curveActions_.back();
    curveActions_.pop_back();
  }
  while (static_cast<int>(curveActions_.size()) < n) {
    QAction* a = plotMenu_->addAction(QString());
    a->setCheckable(true);
    // The entry number is found when the action is triggered, from its position in curveActions_.
    connect(a, &QAction::triggered, this, [this, a] {
      const auto it = std::find(curveActions_.begin(), curveActions_.end(), a);
      if (it != curveActions_.end()) ToggleCurve(static_cast<int>(it - curveActions_.begin()));
    });
    curveActions_.push_back(a);
  }
  for (int k = 0; k < n; ++k) UpdateLegendEntry(k);
}

void TPlotForm::UpdateLegendEntry(int entry) {
  if (entry < 0 || entry >= static_cast<int>(legendCurves_.size())) return;
  const int curve = legendCurves_[static_cast<std::size_t>(entry)];
  // An entry whose curve number is out of range is left as it is.
  if (!CurveExists(curve)) return;
  const QString name = ToQ(graph_.LineName(curve));
  const bool visible = graph_.Lines(curve).Visible;
  if (QListWidgetItem* item = legend_->item(entry)) {
    // A trailing " *" marks a curve that is shown; toggling the curve adds or removes the mark.
    item->setText(visible ? name + QStringLiteral(" *") : name);
    // The colour is chosen by the entry's position in the legend, not by the curve number.
    item->setForeground(LineColor(entry));
    item->setSizeHint(QSize(1, legendItemHeight_));
  }
  QAction* a = curveActions_[static_cast<std::size_t>(entry)];
  a->setText(MenuText(name));
  // The action's data holds the curve number, and its caption shows any '&' in the name.
  a->setData(curve);
  a->setChecked(visible);
}

void TPlotForm::ResizeLegend() {
  // Font size in points from the text size factor; item height one and a half times it,
  // and never below the font's line height so the entries stay readable.
  const int points = std::max(1, graph_.SizeFont * graph_.LegendFont / 10);
  QFont font(PlotFontFamily());
  font.setStyleHint(QFont::Serif);
  font.setPointSize(points);
  legend_->setFont(font);
  const QFontMetrics fm(font);
  // For 16 points, 3 * 16 / 2 = 24 pixels a row, unless the font's line height is taller.
  legendItemHeight_ = std::max(3 * points / 2, fm.height());
  const int n = static_cast<int>(legendCurves_.size());
  // The width is at least 21 pixels, and each name with its " *" mark gets another quarter inch,
  // which is 24 pixels at 96 dpi.
  int width = 21;
  for (int k = 0; k < n; ++k) {
    const int curve = legendCurves_[static_cast<std::size_t>(k)];
    if (!CurveExists(curve)) continue;
    const int need =
        fm.horizontalAdvance(ToQ(graph_.LineName(curve)) + QStringLiteral(" *")) + Ppi().x() / 4;
    width = std::max(width, need);
  }
  for (int k = 0; k < legend_->count(); ++k)
    legend_->item(k)->setSizeHint(QSize(1, legendItemHeight_));
  // The legend's height is the sum of its rows plus 3 pixels for the frame.
  legend_->resize(width, n * legendItemHeight_ + 3);
}

std::optional<QPointF> TPlotForm::LegendPlace() const {
  // Only a place the user chose is passed on to printing and saving, converted against drawWindow_
  // by LegendPlaceOf.
  if (!legendPos_) return std::nullopt;
  return LegendPlaceOf(drawWindow_, legend_->size(), *legendPos_);
}

void TPlotForm::PlaceLegend() {
  const QSize size = legend_->size();
  // Without a user's place, the legend goes to a free place in the plot found by FreeLegendPlace.
  const QPoint at = legendPos_ ? *legendPos_
                               : LegendCorner(drawWindow_, size,
                                              FreeLegendPlace(drawWindow_, graph_, size));
  // placedAt_ is set before the move, so eventFilter sees the Move event as the window's own and
  // not as the user's choice.
  placedAt_ = at;
  legend_->move(at);
  KeepLegendInside();
}

void TPlotForm::KeepLegendInside() {
  int x = legend_->x(), y = legend_->y();
  // A legend wider or taller than the window ends up at 0 on that axis, because the result is
  // clamped to 0 below.
  if (x + legend_->width() > width()) x = width() - legend_->width();
  if (y + legend_->height() > height()) y = height() - legend_->height();
  // placedAt_ again comes before the move, for the same reason as in PlaceLegend.
  placedAt_ = QPoint(std::max(0, x), std::max(0, y));
  legend_->move(placedAt_);
}

void TPlotForm::ToggleCurve(int entry) {
  if (entry < 0 || entry >= static_cast<int>(legendCurves_.size())) return;
  const int curve = legendCurves_[static_cast<std::size_t>(entry)];
  if (!CurveExists(curve)) return;
  TLine& line = graph_.Lines(curve);
  // Only visibility changes; the curve stays active and keeps its legend entry.
  line.Visible = !line.Visible;
  UpdateLegendEntry(entry);
  // Both the legend and the plot are repainted: the entry's " *" mark and the curve itself change.
  legend_->viewport()->update();
  update();
}

// ---- Layout and painting ---------------------------------------------------------------------

void TPlotForm::Layout(bool anchorLegend) {
  // drawWindow_ is laid out from the current window size with the window's own font height, and
  // PlaceLegend then uses it.
  drawWindow_ = LayoutWindow(width(), height(), Ppi(), kWindowFontHeight, graph_);
  // The user's place is kept apart from where a small window pushes the legend, so that
  // the size changes of the window (the MDI area restores a window it deactivates and
  // maximises it again when it comes back) never move it for good.
  if (anchorLegend) legendPos_.reset();
  PlaceLegend();
  // Screen drawing clears both flags; SavePicture sets them for its own area.
  drawWindow_.MessedUp = false;
  drawWindow_.PrintLegend = false;
  update();
}

void TPlotForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawPlot(p, graph_, drawWindow_);
}

void TPlotForm::resizeEvent(QResizeEvent*) {
  // A resize keeps the user's legend place; PlaceLegend only pushes the legend back inside the
  // smaller window.
  Layout(false);
}

// ---- Mouse: read-out, rubber-band zoom, zoom out -----------------------------------------------

void TPlotForm::UpdateTitle(QPoint pointer) {
  // The pointer is clamped to the graph area first, so the read-out never goes past the axes.
  // FormatGeneral shows 5 digits.
  const TFloatPoint v = ToValue(drawWindow_, graph_, ClampToGraphArea(drawWindow_, pointer));
  setWindowTitle(ToQ(graph_.Caption + " X: " + project::FormatGeneral(v.x, 5) +
                     " Y: " + project::FormatGeneral(v.y, 5)));
}

QString TPlotForm::PlainTitle() const { return ToQ(graph_.Caption); }

void TPlotForm::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  // Leaving the window removes the values from the title.
  setWindowTitle(PlainTitle());
}

void TPlotForm::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  const TPixelRect& ga = drawWindow_.GraphArea;
  // Presses outside the graph area, or in an empty graph area, do nothing.
  if (ga.Width() <= 0 || ga.Height() <= 0 || !InGraphArea(drawWindow_, pos)) return;
  if (e->button() == Qt::LeftButton) {
    zooming_ = true;
    zoomOrigin_ = movePoint_ = pos;
    // The band starts as one pixel at the press point; mouseMoveEvent grows it.
    band_->setGeometry(QRect(pos, QSize(1, 1)));
    band_->show();
  } else if (e->button() == Qt::RightButton && !zooming_) {
    // Zoom out: the visible range doubles around the clicked value, within the full range.
    graph_.View.LogicBounds = ZoomOutAt(graph_.View.MaxLogicBounds, graph_.View.LogicBounds,
                                        ToValue(drawWindow_, graph_, pos));
    // The zoomed bounds are set directly, so no layout runs here.
    if (!legendPos_) PlaceLegend();  // a legend not placed by the user follows the curves
    update();
  }
}

void TPlotForm::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  UpdateTitle(pos);
  if (zooming_) {
    // The origin lies inside the graph area because of the check in mousePressEvent, and clamping
    // the moving corner keeps the whole band inside it.
    movePoint_ = ClampToGraphArea(drawWindow_, pos);
    band_->setGeometry(QRect(zoomOrigin_, movePoint_).normalized());
  }
}

void TPlotForm::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !zooming_) return;
  zooming_ = false;
  band_->hide();
  const QPoint pos = e->position().toPoint();
  // A click without a drag (or a drag along one line) does not zoom.
  if (pos.x() == zoomOrigin_.x() || pos.y() == zoomOrigin_.y()) return;
  const QPoint end = ClampToGraphArea(drawWindow_, pos);
  const TFloatPoint a = ToValue(drawWindow_, graph_, zoomOrigin_);
  const TFloatPoint b = ToValue(drawWindow_, graph_, end);
  // ZoomToBox gets the values at both corners and MaxLogicBounds as the limit.
  graph_.View.LogicBounds = ZoomToBox(graph_.View.MaxLogicBounds, a, b);
  if (!legendPos_) PlaceLegend();
  update();
}

// The legend: a press starts dragging it (it follows the pointer and stays inside the
// window), a double-click shows or hides the entry's curve.
bool TPlotForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == legend_) {
    // A move the window did not make itself puts the legend where the user wants it.
    // (Moves of the hidden list arrive when it is shown; those are the window's own.)
    if (e->type() == QEvent::Move && legend_->pos() != placedAt_) legendPos_ = legend_->pos();
    return QWidget::eventFilter(watched, e);
  }
  // Every other object, and the events of the viewport not handled below, go to the base class.
  if (watched != legend_->viewport()) return QWidget::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(e);
      dragLegend_ = true;
      // dragPoint_ is where the press hit inside the legend, so the legend keeps that point under
      // the pointer while it moves.
      dragPoint_ = legend_->viewport()->mapTo(legend_, me->position().toPoint());
      return true;
    }
    case QEvent::MouseMove: {
      // Returning true consumes the event, so the list does not run its own mouse handling.
      if (!dragLegend_) return true;
      auto* me = static_cast<QMouseEvent*>(e);
      // The global position is mapped into window coordinates, and the grip offset is taken off.
      const QPoint to = mapFromGlobal(me->globalPosition().toPoint()) - dragPoint_;
      // When the legend is wider than the window, min gives a negative value and max brings it to
      // 0.
      const int x = std::max(0, std::min(to.x(), width() - legend_->width()));
      const int y = std::max(0, std::min(to.y(), height() - legend_->height()));
      legend_->move(x, y);  // recorded as the user's place (Move, below)
      return true;
    }
    case QEvent::MouseButtonRelease:
      dragLegend_ = false;
      return true;
    case QEvent::MouseButtonDblClick: {
      auto* me = static_cast<QMouseEvent*>(e);
      // A double-click below the last entry gives row -1 and does nothing.
      const int row = legend_->indexAt(me->position().toPoint()).row();
      if (row >= 0) ToggleCurve(row);
      return true;
    }
    default:
      return QWidget::eventFilter(watched, e);
  }
}

// ---- Dialog commands ---------------------------------------------------------------------------

void TPlotForm::EditGraphTitle() {
  TGraphCaptionDialog dlg(ToQ(graph_.UserCaption), graph_.UserCaptionOnTop, this);
  execDialog(dlg);
  // Taken however the dialog was closed.
  graph_.UserCaption = dlg.Caption().toStdString();
  graph_.UserCaptionOnTop = dlg.OnTop();
  // The caption can change the layout. Passing false keeps the user's legend place.
  Layout(false);
}

void TPlotForm::EditLegend() {
  QStringList names;
  // The dialog lists every curve, active or not, by curve number.
  for (int i = 0; i < graph_.LineCount(); ++i) names << ToQ(graph_.LineName(i));
  TLineNamesDialog dlg(names, this);
  dlg.information = information;
  if (execDialog(dlg) != QDialog::Accepted) return;
  const QStringList result = dlg.Names();
  // Names are applied only up to the smaller of the two counts.
  const int n = std::min(static_cast<int>(result.size()), graph_.LineCount());
  for (int i = 0; i < n; ++i) graph_.Lines(i).SetLineName(result[i].toStdString());
  // Only the entries' texts are updated here; the legend's size and place stay as they were.
  for (int k = 0; k < static_cast<int>(legendCurves_.size()); ++k) UpdateLegendEntry(k);
  legend_->viewport()->update();
  update();
}

void TPlotForm::EditActiveCurves() {
  QStringList names;
  std::vector<bool> active;
  for (int i = 0; i < graph_.LineCount(); ++i) {
    names << ToQ(graph_.LineName(i));
    active.push_back(graph_.Lines(i).Active);
  }
  TActiveLinesDialog dlg(names, active, this);
  if (execDialog(dlg) != QDialog::Accepted) return;
  // The flags are applied only up to the smaller of the two counts.
  const std::vector<bool> result = dlg.Active();
  const int n = std::min(static_cast<int>(result.size()), graph_.LineCount());
  for (int i = 0; i < n; ++i) graph_.Lines(i).Active = result[static_cast<std::size_t>(i)];
  // The set of entries changes, so the legend is rebuilt, resized and placed again. PlaceLegend
  // keeps any place the user chose.
  BuildLegend();
  ResizeLegend();
  PlaceLegend();
  legend_->viewport()->update();
  update();
}

// ---- Printing and saving -----------------------------------------------------------------------

QPrinter& TPlotForm::Printer() {
  // The printer is made on first use and kept for the window's life, so choices made in Page Setup
  // or the print dialog are used by later prints.
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // One inch margins on all four sides until the user changes them in Page Setup.
    printer_->setPageMargins(QMarginsF(1.0, 1.0, 1.0, 1.0), QPageLayout::Inch);
  }
  // Letter paper for English units and A4 for SI, as the calculation report, until the user
  // chooses another.
  if (!paperChosen_)
    printer_->setPageSize(QPageSize(graph_.Units() == 2 ? QPageSize::A4 : QPageSize::Letter));
  return *printer_;
}

void TPlotForm::PageSetup() {
  // Only an accepted Page Setup keeps Printer from resetting the paper size.
  if (pageSetupDialog(Printer())) paperChosen_ = true;
}

void TPlotForm::Print() {
  QPrinter& printer = Printer();
  if (!printersInstalled()) {
    // Without a printer the graph goes to a PDF file.
    QString name = chooseSaveName(tr("Print to PDF File"), tr("PDF document (*.pdf)"),
                                  QStringLiteral("pdf"));
    if (name.isEmpty()) return;
    // A name without a suffix gets ".pdf": "graph" becomes "graph.pdf", while "graph.txt" stays as
    // it is.
    if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(name);
  } else if (!printDialog(printer)) {
    return;
  } else {
    // An accepted print dialog counts as the user's choice of paper.
    paperChosen_ = true;
  }
  PrintOn(printer);
}

bool TPlotForm::PrintOn(QPrinter& printer) {
  printer.setDocName(ToQ(graph_.Caption));
  printer.setCreator(QStringLiteral("KORVA"));

  // A PDF file is written under a temporary name and renamed when complete, so that an
  // existing file is never left half written.
  const QString target = printer.outputFormat() == QPrinter::PdfFormat
                             ? printer.outputFileName()
                             : QString();
  QString temp;
  if (!target.isEmpty()) {
    const QFileInfo fi(target);
    if (!fi.absoluteDir().exists()) {
      information(tr("The folder %1 does not exist.")
                      .arg(QDir::toNativeSeparators(fi.absolutePath())));
      return false;
    }
    // For the target "/d/g.pdf" the temporary file is "/d/.g.pdf.XXXXXX" in the same folder, with
    // XXXXXX replaced by QTemporaryFile, so the rename below stays within one folder.
    QTemporaryFile tf(fi.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(fi.fileName())));
    // Auto-remove is off so the file outlives tf; the printer writes into it, and it is renamed or
    // removed below.
    tf.setAutoRemove(false);
    if (!tf.open()) {
      information(tr("The graph could not be printed to %1:\n%2")
                      .arg(QDir::toNativeSeparators(target), tf.errorString()));
      return false;
    }
    temp = tf.fileName();
    // The file is closed so the printer can open it by name.
    tf.close();
    printer.setOutputFileName(temp);
  }

  QPainter painter;
  bool ok = painter.begin(&printer);
  if (ok) {
    // The page header over the graph, in the graph's text font.
    TDrawArea area = PageArea(printer, graph_);
    const THeaderLayout header = LayoutPageHeader(pageHeader ? pageHeader() : TPageHeader{}, area.Bounds.ToQRect(),
                                                  PlotFont(area.FontHeight, false), &printer);
    // The plot area starts just below the header.
    area.Bounds.Top = header.Bottom;
    LayoutPage(area, graph_);
    // A legend the user placed keeps that place on the page.
    area.LegendPlace = LegendPlace();
    DrawPlot(painter, graph_, area);
    PaintPageHeader(painter, header);
    ok = painter.end();
  }

  if (!target.isEmpty()) {
    // The target name goes back into the printer whatever the outcome, so the next print uses the
    // real name.
    printer.setOutputFileName(target);
    if (ok) {
      const std::filesystem::path to = target.toStdString();
      std::error_code ec;
      // The permissions are read before the rename replaces the file, so the new file gets those
      // of the file it replaces, not those of the temporary file.
      const std::filesystem::perms perms = NewFilePermissions(to);
      std::filesystem::rename(temp.toStdString(), to, ec);
      ok = !ec;
      if (ok) std::filesystem::permissions(to, perms, ec);
    }
    // On any failure the temporary file is deleted and an existing target is left as it was.
    if (!ok) QFile::remove(temp);
  }
  if (!ok) {
    information(target.isEmpty() ? tr("The graph could not be printed.")
                                 : tr("The graph could not be printed to %1.")
                                       .arg(QDir::toNativeSeparators(target)));
  }
  // Repaints the window after printing.
  update();
  return ok;
}

void TPlotForm::SaveToDisk() {
  // A file name is asked for first, then the size. Cancelling either step saves nothing.
  const QString name = chooseSaveName(tr("Save To Disk"),
                                      tr("Bitmap (*.bmp);;PNG image (*.png)"),
                                      QStringLiteral("bmp"));
  if (name.isEmpty()) return;
  TSaveAttributesDialog dlg(this);
  if (execDialog(dlg) != QDialog::Accepted) return;
  SavePicture(name, dlg.Size());
}

bool TPlotForm::SavePicture(const QString& fileName, const TPictureSize& size) {
  QString name = fileName;
  const QString suffix = QFileInfo(name).suffix().toLower();
  // The suffix is compared in lower case: "plot.PNG" is kept, while "plot.jpg" becomes
  // "plot.jpg.bmp".
  if (suffix != QLatin1String("bmp") && suffix != QLatin1String("png"))
    name += QStringLiteral(".bmp");
  const QFileInfo fi(name);
  if (!fi.absoluteDir().exists()) {
    information(tr("The folder %1 does not exist.")
                    .arg(QDir::toNativeSeparators(fi.absolutePath())));
    return false;
  }

  // The dialog's starting size of 6 by 4 inches at 72 pixels per inch gives 432 x 288 = 124416
  // pixels. 100 inches at 2400 pixels per inch would give 240000 a side, which is refused before
  // any allocation.
  const int w = size.WidthPixels(), h = size.HeightPixels();
  QImage image;
  if (w > 0 && h > 0 && static_cast<qint64>(w) * h <= kMaxPicturePixels)
    image = QImage(w, h, QImage::Format_RGB32);
  // A null image means that either the size was refused or the allocation failed.
  if (image.isNull()) {
    information(kNoMemory);
    return false;
  }
  // Format_RGB32 memory starts undefined, so the picture is filled with white before drawing.
  image.fill(Qt::white);

  {
    // The page header on top, in at most an eighth of the height (smaller type in a small
    // picture); under it the graph, laid out like the window, with the window's resolution
    // and the picture's own font.
    const int fontHeight = DeviceFontHeight(image);
    const THeaderLayout header = LayoutPageHeaderWithin(pageHeader ? pageHeader() : TPageHeader{}, QRect(0, 0, w, h),
                                                        PlotFont(fontHeight, false), h / 8, &image,
                                                        kPictureHeadingScale);
    // The graph gets the height left under the header, never less than zero.
    TDrawArea area = LayoutWindow(w, std::max(0, h - header.Bottom), Ppi(), fontHeight, graph_);
    area.MessedUp = true;
    area.PrintLegend = true;
    area.LegendPlace = LegendPlace();
    QPainter painter(&image);
    PaintPageHeader(painter, header);
    // The painter is shifted down so that the graph, laid out from 0, is drawn under the header.
    painter.translate(0, header.Bottom);
    DrawPlot(painter, graph_, area);
  }
  update();
  // The resolution recorded in the file is the one asked for.
  const int dpm = static_cast<int>(std::lround(size.PixelsPerInch / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);

  // QSaveFile writes to a temporary file and renames it over the target on commit.
  QSaveFile file(name);
  // The format follows the final name's suffix, after ".bmp" may have been added above.
  const char* format = fi.suffix().toLower() == QLatin1String("png") ? "PNG" : "BMP";
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, format) || !file.commit()) {
    // The error text is taken before cancelWriting, which discards the temporary file and leaves
    // any existing file untouched.
    const QString why = file.errorString();
    file.cancelWriting();
    information(tr("The picture could not be saved to %1.\n%2")
                    .arg(QDir::toNativeSeparators(name), why));
    return false;
  }
  return true;
}

}  // namespace korva::results
