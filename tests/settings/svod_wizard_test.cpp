// The creation wizard: the free member codes, the composition in the order
// of choosing, the checks of "Создать" with their texts, and the records it
// makes, read back by another connection.
#include "codifier_fixture.h"

#include "data/data_module.h"
#include "settings/codifier_grid.h"
#include "settings/svod_wizard.h"
#include "settings/tf_wizard_svod.h"
#include "ui/app_error.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace vexo;
using settings::SvodWizard;
using settings::TfWizardSvod;
using settings::WizardMode;
using test::CodifierDemo;
using test::territoryRow;

namespace {

// Builds the setup SQL for five territories with A "020001" to "020005", C "0001" to "0005" and
// names "Участок 1" to "Участок 5", so codes 0001 to 0005 are in use before a case adds its own
// rows.
std::vector<std::string> firstFiveCodes() {
    std::vector<std::string> sql;
    for (int n = 1; n <= 5; ++n)
        sql.push_back(territoryRow("02000" + std::to_string(n), "000" + std::to_string(n), "Участок " + std::to_string(n)));
    return sql;
}

// Reads one field of the kodif row whose A equals a. The field is spliced in as text, so an
// expression such as coalesce(a3, 'null') can stand in its place.
std::string stored(CodifierDemo& demo, const std::string& field, const QString& a) {
    return demo.stored("select " + field + " from kodif where a = '" + a.toStdString() + "'");
}

}  // namespace

// The cases show that codes in use are compared without their blanks and that an A counts by its
// last four characters. For example, "010002 " trims to "010002", whose "0002" joins the C "0001",
// so 0003 is the first free code. "9999" stays the last free code whenever it is unused.
TEST(FreeCodes, EveryCodeInUseIsTakenWhateverItsBlanks) {
    struct Case {
        const char* what;
        QStringList c, a;
        QString first;
    } cases[] = {
        {"nothing used", {}, {}, "0001"},
        {"0001 to 0005 used", {"0001", "0002", "0003", "0004", "0005"}, {}, "0006"},
        {"a C with a blank after it", {"0001", "0002 "}, {}, "0003"},
        {"a C with blanks around it", {" 0001 "}, {}, "0002"},
        {"the last four of an A", {}, {"000001"}, "0002"},
        {"an A with a blank after it", {"0001"}, {"010002 "}, "0003"},
    };
    for (const Case& c : cases) {
        const QStringList free = SvodWizard::freeCodes(c.c, c.a);
        ASSERT_FALSE(free.isEmpty()) << c.what;
        EXPECT_EQ(free.front(), c.first) << c.what;
        EXPECT_EQ(free.back(), QStringLiteral("9999")) << c.what;
    }
    // With every code from 0001 to 9999 in use, nothing is free; arg(n, 4, 10, '0') pads 7 to
    // "0007".
    QStringList all;
    for (int n = 1; n <= 9999; ++n) all << QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
    EXPECT_TRUE(SvodWizard::freeCodes(all, {}).isEmpty());
}

// The wizard as the territory tab opens it: the lowest free code first, the
// next one after each record, whatever the blanks around the codes in use.
TEST(WizardCodes, TheLowestFreeCodeThenTheNext) {
    // Each case starts a fresh demo with codes 0001 to 0005 in use, plus its own rows. A C of
    // "0006 " counts as 0006 once trimmed. An A of "000006" counts by its last four, 0006,
    // whatever its own C is.
    struct Case {
        const char* what;
        std::vector<std::string> more;
        QString first, next;
    } cases[] = {
        {"0001 to 0005 in use", {}, "0006", "0007"},
        {"and a C \"0006 \"", {territoryRow("020006", "0006 ", "Пробел после кода")}, "0007", "0008"},
        {"and an A \"000006\"", {territoryRow("000006", "7006", "Код A")}, "0007", "0008"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> setup = firstFiveCodes();
        setup.insert(setup.end(), c.more.begin(), c.more.end());
        CodifierDemo demo(setup);
        TfWizardSvod w(demo.dm, WizardMode::Territory, false);
        EXPECT_EQ(w.cbKod->currentText(), c.first) << c.what;
        w.eNaim->setText(QStringLiteral("Новый участок"));
        w.btnCreate->click();
        EXPECT_EQ(demo.dialogs.texts(), QStringList{QStringLiteral("Территория добавлена.")}) << c.what;
        // The stored A is the chosen code with "00" in front, e.g. "0006" becomes "000006".
        EXPECT_EQ(stored(demo, "b", "00" + c.first), "Новый участок") << c.what;
        // After a record is made, the combo moves on to the next free code, drops the used one and
        // clears the name, so the window is ready for the next record.
        EXPECT_EQ(w.cbKod->currentText(), c.next) << c.what;
        EXPECT_EQ(w.cbKod->findText(c.first), -1) << c.what;
        EXPECT_TRUE(w.eNaim->text().isEmpty()) << c.what;
    }
}

TEST(WizardWindow, TheTerritoryModeKeepsCodeNameAndButtonsAndStoresTheNameExactly) {
    CodifierDemo demo;
    TfWizardSvod w(demo.dm, WizardMode::Territory, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Новая территория"));
    EXPECT_EQ(w.lblNaim->text(), QStringLiteral("Название:"));
    EXPECT_FALSE(w.DBGrid1->isVisible());
    EXPECT_FALSE(w.RxRichEdit1->isVisible());
    // The height is Panel1's plus 24: the hidden grid and rich edit take no room in the territory
    // mode.
    EXPECT_EQ(w.height(), w.Panel1->height() + 24);
    EXPECT_EQ(w.eNaim->maxLength(), 100);

    const QString code = w.cbKod->currentText();
    // The apostrophe checks that the name reaches B and B1 unchanged.
    const QString name = QStringLiteral("Больница им. О'Брайена");
    w.eNaim->setText(name);
    w.btnCreate->click();
    const QString a = "00" + code;
    EXPECT_EQ(stored(demo, "b", a), name.toStdString());
    EXPECT_EQ(stored(demo, "b1", a), name.toStdString());
    EXPECT_EQ(stored(demo, "c", a), code.toStdString());
    // A NULL A3 would read back as "null", so the expected "" means a territory gets a non-NULL
    // empty composition.
    EXPECT_EQ(stored(demo, "coalesce(a3, 'null')", a), "");
    // RAION is the first two characters of the code, e.g. "0006" gives "00".
    EXPECT_EQ(stored(demo, "raion", a), code.left(2).toStdString());
    EXPECT_EQ(demo.dialogs.texts(), QStringList{QStringLiteral("Территория добавлена.")});
}

// Members chosen in the grid, the composition in the order of choosing;
// consolidations may be members. The codifier gets its query and filter back.
TEST(WizardWindow, AConsolidationOfConsolidationsInTheOrderTheyWereChosen) {
    // The filter mode, the select, the filter and the current row set here must all come back once
    // the wizard is gone (checked after the block).
    CodifierDemo demo;
    demo.dm.setLpuFilterMode(1);
    const QString selectBefore = demo.dm.lpu->selectSql();
    demo.dm.lpu->locate("A", "019901");
    {
        // The block ends the wizard's life before the checks of the codifier's restored state.
        TfWizardSvod w(demo.dm, WizardMode::Consolidation, false);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Создание нового свода"));
        EXPECT_EQ(w.lblNaim->text(), QStringLiteral("Название свода:"));
        EXPECT_FALSE(demo.dm.lpu->isFiltered()) << "the member grid lists every record";
        EXPECT_EQ(w.RxRichEdit1->toPlainText(), QStringLiteral("Состав свода: "));

        // Rows chosen one after another: the composition keeps this order, not the grid's.
        demo.addRow(*w.DBGrid1, "010200");
        demo.addRow(*w.DBGrid1, "010300");
        demo.addRow(*w.DBGrid1, "010100");
        // Chosen again with Ctrl: the middle one leaves the composition.
        ASSERT_TRUE(demo.dm.lpu->locate("A", "010300"));
        w.DBGrid1->selectionModel()->select(w.DBGrid1->model()->index(demo.dm.lpu->recNo(), 0),
                                            QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        EXPECT_EQ(w.RxRichEdit1->toPlainText(), QStringLiteral("Состав свода: Березовский район; г. Зелмск."));
        // The composition is the remaining members' four-character codes joined without a
        // separator, in choosing order: "0200" then "0100".
        EXPECT_EQ(w.wizard().composition(), QStringLiteral("02000100"));

        w.eNaim->setText(QStringLiteral("Север"));
        const QString code = w.cbKod->currentText();
        w.btnCreate->click();
        EXPECT_EQ(demo.dialogs.texts(), QStringList{QStringLiteral("Свод создан.")});
        EXPECT_EQ(stored(demo, "a3", "00" + code), "02000100");
        EXPECT_EQ(stored(demo, "b", "00" + code), "Север");
    }
    EXPECT_EQ(demo.dm.lpu->selectSql(), selectBefore);
    EXPECT_TRUE(demo.dm.lpu->isFiltered());
    EXPECT_EQ(demo.dm.lpuFilterMode(), 1);
    EXPECT_EQ(demo.current(), QStringLiteral("019901"));
}

// "Создать" checks, in their order, with their texts; what passes is stored.
TEST(WizardCreate, TheChecksInOrder) {
    // Makes count members coded "5001", "5002", … with names "Член n". A non-empty odd adds one
    // more member with that code.
    const auto members = [](int count, const QString& odd = {}) {
        std::vector<SvodWizard::Member> out;
        for (int n = 1; n <= count; ++n)
            out.push_back({QStringLiteral("5%1").arg(n, 3, 10, QLatin1Char('0')), QStringLiteral("Член %1").arg(n)});
        if (!odd.isEmpty()) out.push_back({odd, QStringLiteral("Короткий код")});
        return out;
    };
    // The cases follow the order of the checks. The first has neither a free code nor a member,
    // yet expects the free-code text, so that check comes first. The three-character code case has
    // few enough members to reach the length check. 55 members still fit; 56 are refused.
    struct Case {
        const char* what;
        WizardMode mode;
        bool codes;
        std::vector<SvodWizard::Member> members;
        QString message;  // empty: created
    } cases[] = {
        {"no free code comes first", WizardMode::Consolidation, false, {},
         "Отсутствуют свободные коды в справочнике территорий либо произошел сбой в программе! Для решения "
         "проблемы обратитесь к разработчику."},
        {"no member", WizardMode::Consolidation, true, {}, "Выберите территории, которые будут входить в свод!"},
        {"56 members", WizardMode::Consolidation, true, members(56),
         "В свод можно включить не более 55 территорий; выбрано 56."},
        {"a member code of three characters", WizardMode::Consolidation, true, members(3, "012"),
         "Код «012» территории «Короткий код» состоит не из четырех знаков: такую территорию нельзя включить в "
         "свод."},
        {"55 members fit", WizardMode::Consolidation, true, members(55), {}},
        {"a territory needs no member", WizardMode::Territory, true, {}, {}},
    };
    for (const Case& c : cases) {
        CodifierDemo demo;
        SvodWizard w(demo.dm, c.mode);
        // Without loadFreeCodes the wizard has no free code to choose.
        if (c.codes) w.loadFreeCodes();
        w.setMembers(c.members);
        // The code is read before create, because a successful create moves the choice on.
        const QString code = w.chosenCode();
        QString refused;
        // A refusal arrives as an AppError whose text is kept. On success refused stays empty and
        // the result must be Created.
        try {
            EXPECT_EQ(w.create(QStringLiteral("Проба")), SvodWizard::Result::Created) << c.what;
        } catch (const AppError& e) {
            refused = e.text();
        }
        EXPECT_EQ(refused, c.message) << c.what;
        if (c.message.isEmpty()) {
            QString composition;
            // The expected A3 is the plain concatenation of the member codes, e.g. 55 members give
            // "5001" to "5055", 220 characters.
            for (const auto& m : c.members) composition += m.code;
            EXPECT_EQ(stored(demo, "a3", "00" + code), composition.toStdString()) << c.what;
        } else {
            // A refused create leaves no row with the name used.
            EXPECT_EQ(demo.stored("select count(*) from kodif where b = 'Проба'"), "0") << c.what;
        }
    }
}

// A name of blanks counts as empty and raises a Yes/No question defaulting to No. No refuses and
// stores nothing; Yes creates the row.
TEST(WizardCreate, AnEmptyNameIsAskedAbout) {
    struct Case {
        ui::Answer answer;
        SvodWizard::Result result;
        const char* count;
    } cases[] = {{ui::Answer::No, SvodWizard::Result::Refused, "0"}, {ui::Answer::Yes, SvodWizard::Result::Created, "1"}};
    for (const Case& c : cases) {
        CodifierDemo demo;
        SvodWizard w(demo.dm, WizardMode::Territory);
        w.loadFreeCodes();
        const QString code = w.chosenCode();
        demo.dialogs.answer(c.answer);
        EXPECT_EQ(w.create(QStringLiteral("   ")), c.result);
        ASSERT_FALSE(demo.dialogs.messages.isEmpty());
        const ui::MessageRequest& q = demo.dialogs.messages.front();
        EXPECT_EQ(q.text, QStringLiteral("Оставить поле \"Название\" пустым?"));
        EXPECT_EQ(q.caption, QStringLiteral("Запрос"));
        EXPECT_EQ(q.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(q.defaultButton, ui::Answer::No);
        EXPECT_EQ(demo.stored("select count(*) from kodif where a = '00" + code.toStdString() + "'"), c.count);
        // The chosen code changes only when a row was made with it.
        EXPECT_EQ(w.chosenCode() == code, c.result == SvodWizard::Result::Refused) << "the code stays until used";
    }
}

TEST(WizardCreate, AFailedPostIsToldAndLeavesNoRow) {
    CodifierDemo demo;
    SvodWizard w(demo.dm, WizardMode::Territory);
    w.loadFreeCodes();
    const QString code = w.chosenCode();
    // Another workstation took the code meanwhile.
    demo.run(territoryRow("00" + code.toStdString(), "7777", "Чужая"));
    EXPECT_EQ(w.create(QStringLiteral("Своя")), SvodWizard::Result::Failed);
    EXPECT_EQ(demo.dialogs.texts(),
              QStringList{QStringLiteral("Ошибка при добавлении территории! Для решения проблемы обратитесь к разработчику.")});
    EXPECT_EQ(demo.dialogs.messages.front().caption, QStringLiteral("Ошибка"));
    // The failed post does not leave the dataset in Insert.
    EXPECT_NE(demo.dm.lpu->state(), data::DatasetState::Insert);
    // The code stays chosen after the failure.
    EXPECT_EQ(w.chosenCode(), code);
}
