// Inter-form and inter-year control through their windows on a copy of the
// demo database: the range and the marks select the conditions, the log
// starts with the window's own two lines.
#include "control/control_texts.h"
#include "control/tf_check_inter.h"
#include "control_fixture.h"
#include "startup/placement_store.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::control;
using test::ControlDemo;
using M = workspace::MenuItem;

namespace {

// Expected in the inter-year header line for institution 010303.
const QString kPolyclinic = QStringLiteral("Озёрская районная поликлиника");

// The main window in group "999" (the items are there only), the year's data
// of an institution.
void openDerived(ControlDemo& demo) { demo.openTable(360, "010101", "год", demo.year); }

// Collects the condition numbers of the launcher's violations as a set, so order and repeats do
// not matter.
std::set<QString> numbers(ControlDemo& demo) {
    std::set<QString> out;
    for (const Violation& v : demo.launcher().violations()) out.insert(v.number);
    return out;
}

}  // namespace

// Table 1 is outside group 999, so both inter items are hidden; after opening the derived table
// they are offered.
TEST(InterFormControl, OnlyInGroup999) {
    ControlDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    EXPECT_FALSE(demo.main().mainMenu().action(M::InterFormControl)->isVisible());
    EXPECT_FALSE(demo.main().mainMenu().action(M::InterYearControl)->isVisible());
    openDerived(demo);
    EXPECT_TRUE(demo.main().mainMenu().action(M::InterFormControl)->isVisible());
    EXPECT_TRUE(demo.main().mainMenu().action(M::InterYearControl)->isEnabled());
}

// The log is written before the run with known content. The inverted range is refused with
// kBadRange, the log button stays hidden and the log bytes stay unchanged, so the refusal comes
// before the log is opened.
TEST(InterFormControl, AnInvertedRangeIsRefusedAndTheLogKeptAsItWas) {
    ControlDemo demo;
    openDerived(demo);
    {
        QFile earlier(demo.logPath());
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\r\n");
    }
    demo.drive = [&](ControlWindow& w) {
        auto& mf = dynamic_cast<TfCheckMF&>(w);
        mf.meRange->setText("00000010-00000005");
        mf.btnCheck->click();
        EXPECT_FALSE(mf.btnLog->isVisible());
    };
    demo.main().mainMenu().action(M::InterFormControl)->trigger();
    EXPECT_EQ(demo.dialogs.texts(), QStringList{texts::kBadRange});
    EXPECT_EQ(demo.logBytes(), QByteArray("earlier\r\n"));
}

// A range holding no conditions still writes a full log: the title, a header naming the
// institution by name and the range, the no-data text and the rule. The same text appears in the
// info label.
TEST(InterFormControl, ARangeWithoutConditionsHasNoDataForControl) {
    ControlDemo demo;
    openDerived(demo);
    QString label;
    demo.drive = [&](ControlWindow& w) {
        auto& mf = dynamic_cast<TfCheckMF&>(w);
        demo.pickInstitution(w, "010101");
        mf.meRange->setText("00000005-00000005");
        mf.btnCheck->click();
        label = mf.lblInfo->isVisible() ? mf.lblInfo->text() : QString();
    };
    demo.main().mainMenu().action(M::InterFormControl)->trigger();
    EXPECT_EQ(label, texts::kNoDataForControl);
    EXPECT_EQ(demo.logLines(),
              (QStringList{texts::kInterFormTitle,
                           QStringLiteral("[date] Год: %1, Территория: Областная клиническая больница, Диапазон условий: "
                                          "00000005-00000005")
                               .arg(demo.year),
                           texts::kNoDataForControl, texts::kRule}));
    // The range is remembered for the next time.
    EXPECT_EQ(startup::placementStore()->value("TfCheckMF/range").toString(), "00000005-00000005");
}

// Runs conditions 00200001 to 00200006 for institution 010303. The error indicator must be shown,
// three conditions must fail, and the log must quote a formula after its row prefix.
TEST(InterFormControl, ARangeRunsItsConditionsWhateverTheirTable) {
    ControlDemo demo;
    openDerived(demo);
    bool error = false;
    QString progress;
    // The interval is set to 0 only for this run and set back to 40 afterwards, so later tests see
    // 40.
    ControlWindow::setEventsInterval(0);
    demo.drive = [&](ControlWindow& w) {
        auto& mf = dynamic_cast<TfCheckMF&>(w);
        demo.pickInstitution(w, "010303");
        mf.meRange->setText("00200001-00200006");
        mf.btnCheck->click();
        error = mf.iError->isVisible();
        progress = mf.lblProgress1->text();
    };
    demo.main().mainMenu().action(M::InterFormControl)->trigger();
    ControlWindow::setEventsInterval(40);
    EXPECT_TRUE(error);
    // The place in the range, shown before every number here.
    EXPECT_EQ(progress, "6 из 6");
    // Doctors at the end of the year typed with a digit missing.
    EXPECT_EQ(numbers(demo), (std::set<QString>{"00200001", "00200004", "00200006"}));
    const QStringList lines = demo.logLines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], texts::kInterFormTitle);
    EXPECT_EQ(lines.back(), texts::kRule);
    EXPECT_TRUE(lines.contains("001:  17,2000,1,3:6=17,2000,2П5,3:6"));
}

// The setup adds two conditions marked 01203 and 01204. The section narrows the selection to one
// mark, form 12 alone takes both, form 17 takes only the demo's 00200004, and no form takes all
// three.
TEST(InterYearControl, FormAndCrossSectionSelectTheMark) {
    // Marks of form 12: cross-sections 3 and 4; each condition always fails on the staff table.
    ControlDemo demo({"INSERT INTO POKAZ (A1, A2, MG) VALUES ('00200901', '17,2000,1,3<0', '01203')",
                      "INSERT INTO POKAZ (A1, A2, MG) VALUES ('00200902', '17,2000,1,3<-1', '01204')"});
    openDerived(demo);
    struct Case {
        const char *form, *section, *label;
        std::set<QString> found;
    } cases[] = {
        {"12", "3", "(по форме 012, разрез 03)", {"00200901"}},
        {"12", "", "(по форме 012)", {"00200901", "00200902"}},
        {"17", "", "(по форме 017)", {"00200004"}},
        {"", "", "(по всем формам)", {"00200004", "00200901", "00200902"}},
    };
    // One demo runs all four cases. The found sets and the log's first lines match each case only
    // if each run replaces the previous run's violations and log.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QString label;
        demo.drive = [&](ControlWindow& w) {
            auto& mg = dynamic_cast<TfCheckMG&>(w);
            demo.pickInstitution(w, "010303");
            mg.edForm->setText(c.form);
            mg.edSection->setText(c.section);
            mg.edSection->setFocus();
            // Emitting editingFinished makes the window recompute the selection label before it is
            // read.
            emit mg.edSection->editingFinished();
            label = mg.lblSelection->text();
            mg.btnCheck->click();
        };
        demo.main().mainMenu().action(M::InterYearControl)->trigger();
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(numbers(demo), c.found);
        const QStringList lines = demo.logLines();
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0], texts::kInterYearTitle);
        EXPECT_EQ(lines[1], QStringLiteral("[date] Год: %1, Территория: %2, %3").arg(demo.year).arg(kPolyclinic, c.label));
    }
    // The label comes back in the next session.
    EXPECT_EQ(startup::placementStore()->value("TfCheckMG/selection").toString(), "(по всем формам)");
}
