// vexo_mkforms <database> <folder>: the printed forms of the demo tables
// 1, 3 and 5 in flat OpenDocument, for LibreOffice to turn into the
// delivered templates: <folder>/word/<n>[_svod].fodt, <folder>/sheet/<n>[_svod].fods,
// the analytical table's <folder>/compare/compare.fodt, compare.fods, and the
// base documents <folder>/base/temp.fodt, temp.fods.

#include "engine_root.h"
#include "fb/attachment.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "form_description.h"
#include "office/grid_export_rules.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <iostream>

namespace {

using namespace vexo;

// Turns a fetched value into trimmed text, and a SQL null into an empty string, so titles and
// field names carry no padding from the database.
QString text(const fb::Value& v) { return v.isNull() ? QString() : QString::fromUtf8(v.toText().c_str()).trimmed(); }

// Creates the parent folders first, so a fresh output folder needs no preparation, then writes the
// content as UTF-8; a failed open or a short write throws, and main reports it and exits with 1.
void save(const QString& path, const QString& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    const QByteArray bytes = content.toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

// Every database read happens inside one transaction: for each of the tables 1, 3 and 5, the
// title, summary kind and newest columns. Each table gets four files (plain and _svod, each as
// word and sheet). The compare and base documents follow once the transaction is committed.
int main(int argc, char** argv) {
    // A wrong argument count exits with 2, which keeps it apart from exit code 1 for a failure
    // during the run.
    if (argc != 3) {
        std::cerr << "usage: vexo_mkforms <database> <folder>\n";
        return 2;
    }
    try {
        builder::EngineRoot root({});
        fb::ConnectParams params;
        params.database = argv[1];
        params.charset = "UTF8";
        fb::Attachment db = fb::Attachment::attach(params);
        const QString folder = QString::fromLocal8Bit(argv[2]);
        {
            fb::Transaction tr(db);
            tr.start();
            for (int table : {1, 3, 5}) {
                forms::FormDescription form;
                form.table = table;
                QString kind;
                {
                    // A table missing from TBLNAME stops the whole run, but files already saved
                    // for earlier tables stay on disk.
                    fb::Statement st(tr, "select B, VIDSVODA from TBLNAME where NTBL = ?");
                    st.execute({std::to_string(table)});
                    if (!st.fetch()) throw std::runtime_error("no table " + std::to_string(table));
                    form.title = text(st.value(0));
                    kind = text(st.value(1));
                }
                office::GridSnapshot grid;
                {
                    // Only the columns of the table's latest year (max GOD) are read, ordered by
                    // NEXT so the form's columns follow grid order; both parameters are the same
                    // table number.
                    fb::Statement st(tr, "select ENG, RUS from COLUMNS where TBL = ? and GOD = "
                                         "(select max(GOD) from COLUMNS where TBL = ?) order by NEXT");
                    st.execute({static_cast<std::int64_t>(table), static_cast<std::int64_t>(table)});
                    while (st.fetch()) {
                        office::SnapshotColumn c;
                        c.field = text(st.value(0));
                        // The caption is the text before the first '=', so "Всего=60" gives
                        // "Всего"; a caption without '=' is kept whole.
                        c.title = text(st.value(1)).section('=', 0, 0);
                        // One row_ field in any case is enough to mark the form as having fixed
                        // rows.
                        if (c.field.startsWith(QStringLiteral("row_"), Qt::CaseInsensitive)) form.fixedRows = true;
                        // A figure column (n1..n30): its cells stand to the right on the form.
                        static const QRegularExpression figure(QStringLiteral("^n\\d+$"), QRegularExpression::CaseInsensitiveOption);
                        // Other columns keep the default decimals of SnapshotColumn.
                        if (figure.match(c.field).hasMatch()) c.decimals = 0;
                        grid.columns.push_back(c);
                    }
                }
                // The kind is compared exactly, after trimming; any other kind leaves both flags
                // false, and the table exports as a plain one.
                const bool list = kind == QStringLiteral("свод:список");
                const bool sum = kind == QStringLiteral("свод:_сумма");
                for (bool svod : {false, true}) {
                    // The list flag holds for both variants, but the sum flag is set only for the
                    // _svod variant, and only when the table's kind is the sum kind.
                    const office::ExportTableKind k{list, svod && sum};
                    const QString name = QString::number(table) + (svod ? QStringLiteral("_svod") : QString());
                    for (const auto target : {office::ExportTarget::WordProcessor, office::ExportTarget::Spreadsheet}) {
                        forms::FormDescription f = form;
                        f.columns.clear();
                        // exportedColumns gives indices into grid.columns; the form keeps those
                        // columns in that order, while the title and fixedRows come over from form
                        // unchanged.
                        for (int c : office::exportedColumns(grid, k, target, true)) f.columns.push_back(grid.columns[static_cast<size_t>(c)]);
                        if (target == office::ExportTarget::WordProcessor)
                            save(folder + "/word/" + name + ".fodt", forms::wordForm(f));
                        else
                            save(folder + "/sheet/" + name + ".fods", forms::sheetForm(f));
                    }
                }
            }
            // Committed only after every table's files are written, so a failing save leaves the
            // read transaction to be undone when the exception unwinds.
            tr.commit();
        }
        // The compare and base documents need nothing from the database, so they are written after
        // the transaction.
        save(folder + "/compare/compare.fodt", forms::compareWordForm());
        save(folder + "/compare/compare.fods", forms::compareSheetForm());
        save(folder + "/base/temp.fodt", forms::baseText());
        save(folder + "/base/temp.fods", forms::baseSheet());
        db.detach();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "vexo_mkforms: " << e.what() << "\n";
        return 1;
    }
}
