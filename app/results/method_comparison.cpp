/*
 * Fills the Method Set Comparison window from a report's comparison. The constructor builds the
 * notes label, a read-only four-column table and the graph button once. SetComparison can then be
 * called for each report: it rewrites the notes, the header captions and every table row, and
 * enables the button only when the comparison has unit side resistance data. The button only
 * forwards to the openGraph callback, so clicks do nothing until the owner assigns it.
 */
#include "method_comparison.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korva::results {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TfrmMethodComparison::TfrmMethodComparison(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Method Set Comparison"));
  notes_ = new QLabel(this);
  notes_->setWordWrap(true);
  notes_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  table_ = new QTableWidget(this);
  table_->setColumnCount(4);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Column 0 holds the row labels and the spanning case headings, so it takes the spare width; the
  // number columns fit their contents.
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  graph_ = new QPushButton(QStringLiteral("Graph of &Unit Side Resistance"), this);
  connect(graph_, &QPushButton::clicked, this, [this] {
    // The check is needed because openGraph is an empty std::function until the owner assigns it,
    // and calling an empty one would throw std::bad_function_call.
    if (openGraph) openGraph();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(notes_);
  layout->addWidget(table_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(graph_);
  layout->addLayout(buttons);
  resize(720, 520);
}

void TfrmMethodComparison::SetComparison(const report::TComparison& c, bool si) {
  QStringList notes;
  for (const std::string& n : c.Notes) notes << Q(n);
  for (const std::string& r : c.Refused) notes << Q(r);
  if (!c.Present) notes << QStringLiteral("The last run did not compare the method sets (Data > Control Options).");
  notes_->setText(notes.join(QLatin1Char('\n')));
  const QString force = si ? QStringLiteral("kN") : QStringLiteral("tons");
  table_->setHorizontalHeaderLabels({QString(), QStringLiteral("FHWA 1999 (%1)").arg(force),
                                     QStringLiteral("GEC-10 2018 (%1)").arg(force), QStringLiteral("Difference (%)")});
  int rows = 0;
  // Each shaft takes one heading row plus one row per comparison row, so two shafts of 4 rows each
  // give 10 table rows.
  for (const report::TComparisonShaft& s : c.Shafts) rows += 1 + static_cast<int>(s.Rows.size());
  table_->setRowCount(rows);
  int r = 0;
  for (const report::TComparisonShaft& s : c.Shafts) {
    auto* head = new QTableWidgetItem(QStringLiteral("Case %1: %2").arg(s.Case).arg(Q(s.Heading).simplified()));
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    table_->setItem(r, 0, head);
    table_->setSpan(r, 0, 1, 4);
    ++r;
    for (const report::TComparisonRow& row : s.Rows) {
      table_->setItem(r, 0, new QTableWidgetItem(Q(row.Label)));
      int col = 1;
      // The three value columns 1..3 are filled in this order from the printed texts.
      for (const report::TPrinted* p : {&row.Fhwa1999, &row.Gec2018, &row.Difference}) {
        auto* item = new QTableWidgetItem(Q(p->Text));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(r, col++, item);
      }
      ++r;
    }
  }
  graph_->setEnabled(!c.UnitSide.empty());
}

}  // namespace korva::results
