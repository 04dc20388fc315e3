/*
 * Builds the calculation report dialog: one check box per report part, split into a contents group
 * and a calculation package group, then a paper list and OK/Cancel buttons. The kParts table ties
 * each box index to a bool member of TReportParts, so box, caption and field stay in step.
 * SetChoice loads a stored choice and disables parts the results cannot supply. Parts gives what
 * to write and Choice what to keep, and every toggle re-runs UpdateOk so OK is enabled only while
 * Parts().Any() holds.
 */
#include "report_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korva::results {

namespace {

using report::TPaper;
using report::TReportParts;

// A box's caption and the TReportParts member it reads and writes, held as a pointer to member so
// one loop serves every part.
struct PartEntry {
  const char* caption;
  bool TReportParts::*field;
};

// In the order the document holds them.
constexpr std::array<PartEntry, TDlgCalcReport::kPartCount> kParts{{
    {"Summary", &TReportParts::Summary},
    {"Input", &TReportParts::Input},
    {"Resistance tables", &TReportParts::Tables},
    {"Capacity graphs", &TReportParts::CapacityGraphs},
    {"Load-settlement graphs", &TReportParts::SettlementGraphs},
    {"t-z and q-w curves", &TReportParts::TransferGraphs},
    {"Design charts", &TReportParts::DesignCharts},
    {"Elevation", &TReportParts::Elevation},
    {"Appendix (the report and message file)", &TReportParts::Appendix},
    // The calculation package's parts (their own group).
    {"Title block and document control in the headers", &TReportParts::DocumentControl},
    {"Loads and checks (when the project gives loads)", &TReportParts::Checks},
    {"Design basis", &TReportParts::DesignBasis},
    {"Table of contents", &TReportParts::Contents},
    {"Soil parameter plots", &TReportParts::SoilPlots},
    {"Design-chart and socket-curve values as tables", &TReportParts::ValueTables},
}};
// Entries from index 9 on go to the calculation package group. Indices 5 and 6 are the t-z/q-w box
// and the design chart box that SetChoice can disable. Reordering kParts means changing these.
constexpr std::size_t kFirstPackagePart = 9;
constexpr int kTransferBox = 5;
constexpr int kChartBox = 6;

// The paper list's entries, in order.
constexpr std::array<TPaper, 3> kPapers{TPaper::Automatic, TPaper::A4, TPaper::Letter};

}  // namespace

TDlgCalcReport::TDlgCalcReport(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Calculation Report"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  auto* contents = new QGroupBox(QStringLiteral("Contents"), this);
  auto* package = new QGroupBox(QStringLiteral("Calculation package"), this);
  auto* boxes = new QVBoxLayout(contents);
  auto* packageBoxes = new QVBoxLayout(package);
  for (std::size_t i = 0; i < kParts.size(); ++i) {
    // The same index test picks both the box's parent group and the layout it is added to.
    QGroupBox* group = i < kFirstPackagePart ? contents : package;
    boxes_[i] = new QCheckBox(QString::fromLatin1(kParts[i].caption), group);
    boxes_[i]->setChecked(true);
    (i < kFirstPackagePart ? boxes : packageBoxes)->addWidget(boxes_[i]);
    // Each toggle re-checks whether OK may be enabled.
    connect(boxes_[i], &QCheckBox::toggled, this, [this] { UpdateOk(); });
  }
  auto* groups = new QHBoxLayout;
  groups->addWidget(contents);
  groups->addWidget(package, 0, Qt::AlignTop);
  layout->addLayout(groups);

  auto* paperRow = new QHBoxLayout;
  auto* paperLabel = new QLabel(QStringLiteral("&Paper:"), this);
  paper_ = new QComboBox(this);
  paper_->addItem(QStringLiteral("Automatic (Letter for English units, A4 for SI)"));
  paper_->addItem(QStringLiteral("A4"));
  paper_->addItem(QStringLiteral("Letter"));
  paperLabel->setBuddy(paper_);
  paperRow->addWidget(paperLabel);
  paperRow->addWidget(paper_, 1);
  layout->addLayout(paperRow);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // The dialog keeps the size its content needs: nothing is cut off.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // OK starts out matching the initial state, in which every box is checked.
  UpdateOk();
}

void TDlgCalcReport::SetChoice(const TReportParts& parts, TPaper paper, bool transferCurves, bool designCharts) {
  given_ = parts;
  for (std::size_t i = 0; i < kParts.size(); ++i) {
    // For example, designCharts false leaves box 6 disabled and unchecked, while given_ still
    // holds its stored value for Choice.
    const bool available = (i != kTransferBox || transferCurves) && (i != kChartBox || designCharts);
    boxes_[i]->setEnabled(available);
    boxes_[i]->setChecked(available && parts.*kParts[i].field);
  }
  // A paper that is not in kPapers leaves the list's current index as it was.
  for (std::size_t i = 0; i < kPapers.size(); ++i)
    if (kPapers[i] == paper) paper_->setCurrentIndex(static_cast<int>(i));
  UpdateOk();
}

TReportParts TDlgCalcReport::Parts() const {
  TReportParts parts;
  // A disabled box counts as not chosen, even when the stored choice had it.
  for (std::size_t i = 0; i < kParts.size(); ++i) parts.*kParts[i].field = boxes_[i]->isEnabled() && boxes_[i]->isChecked();
  return parts;
}

TReportParts TDlgCalcReport::Choice() const {
  TReportParts parts;
  for (std::size_t i = 0; i < kParts.size(); ++i)
    parts.*kParts[i].field = boxes_[i]->isEnabled() ? boxes_[i]->isChecked() : given_.*kParts[i].field;
  return parts;
}

TPaper TDlgCalcReport::Paper() const {
  const int i = paper_->currentIndex();
  // An index outside the list, such as -1 when nothing is selected, falls back to Automatic.
  return i >= 0 && i < static_cast<int>(kPapers.size()) ? kPapers[static_cast<std::size_t>(i)] : TPaper::Automatic;
}

void TDlgCalcReport::UpdateOk() { ok_->setEnabled(Parts().Any()); }

}  // namespace korva::results
