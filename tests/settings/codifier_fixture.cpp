/*
 * Builds a test harness over the demo database. The constructor runs the setup SQL through
 * DemoMain, then binds a settings context to the edit right and the full-names switch. column and
 * current read the dataset lpu as it stands, and rowOf finds a row by its trimmed code A. clickRow
 * and addRow move a grid to that row and run pending events before anything is checked.
 * territoryRow writes one quoted insert into KODIF.
 */
#include "codifier_fixture.h"

#include "data/dataset.h"
#include "data/sql_text.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace vexo::test {

CodifierDemo::CodifierDemo(const std::vector<std::string>& setupSql, Options options)
    : DemoMain(setupSql), context{dm, options.mayEdit, options.fullNames} {}

QStringList CodifierDemo::column(const QString& field) const {
    QStringList out;
    const int f = dm.lpu->fieldIndex(field);
    for (int row = 0; row < dm.lpu->recordCount(); ++row) out << dm.lpu->valueAt(row, f).toString();
    return out;
}

QString CodifierDemo::current(const QString& field) const {
    // A negative recNo means there is no current record, so an empty string is returned instead of
    // reading text.
    return dm.lpu->recNo() >= 0 ? dm.lpu->text(field).trimmed() : QString();
}

namespace {

int rowOf(const data::Dataset& lpu, const QString& code) {
    const int f = lpu.fieldIndex("A");
    // Values are trimmed before comparing, so padded codes still match; the first match wins, and
    // -1 means no row holds the code.
    for (int row = 0; row < lpu.recordCount(); ++row)
        if (lpu.valueAt(row, f).toString().trimmed() == code) return row;
    return -1;
}

}  // namespace

void CodifierDemo::clickRow(QTableView& grid, const QString& code) {
    const int row = rowOf(*dm.lpu, code);
    // A failed ASSERT here returns only from this helper and prints the missing code.
    ASSERT_GE(row, 0) << code.toStdString();
    grid.setCurrentIndex(grid.model()->index(row, 0));
    // Pending events run first, so by the check the dataset's current record must have followed
    // the grid.
    QApplication::processEvents();
    ASSERT_EQ(current(), code);
}

void CodifierDemo::addRow(QTableView& grid, const QString& code) {
    const int row = rowOf(*dm.lpu, code);
    ASSERT_GE(row, 0) << code.toStdString();
    // Select | Rows without Clear adds the whole row and keeps rows already chosen.
    grid.selectionModel()->setCurrentIndex(grid.model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QApplication::processEvents();
}

std::string territoryRow(const std::string& a, const std::string& c, const std::string& name) {
    // Every value goes through sqlQuote, so a name containing a quote stays one literal.
    const auto q = [](const std::string& v) { return data::sqlQuote(QString::fromStdString(v)).toStdString(); };
    // B and B1 both get the name, and RAION gets the first two characters of c, e.g. "8001" gives
    // "80".
    return "insert into KODIF (A, C, B, B1, A3, RAION) values (" + q(a) + ", " + q(c) + ", " + q(name) + ", " +
           q(name) + ", '', " + q(c.substr(0, 2)) + ")";
}

}  // namespace vexo::test
