/*
 * Upgrades the database from the version in the setting "Version" to kExpected through a fixed
 * chain of one-statement steps. run reads the version, using "2.00" when the setting is missing,
 * and returns at once when it already matches. Otherwise it warns once, waits until fewer than two
 * attachments remain, then runs each step whose from equals the current version and records its
 * to. Because the version is updated after each step, the loop walks the chain in order. A version
 * that never reaches kExpected removes upg/sprav.xml and ends in an error; a user who declines to
 * retry sets stop_ and returns.
 */
#include "version_steps.h"

#include "data/data_module.h"
#include "data/settings_store.h"
#include "fb/statement.h"
#include "ui/app_error.h"
#include "ui/cursor_guard.h"
#include "ui/dialogs.h"
#include "ui/wait_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <memory>

// Resources of a static library are registered by hand.
static void initUpgradeData() { Q_INIT_RESOURCE(upgrade); }

namespace vexo::startup {

const QString VersionSteps::kExpected = QStringLiteral("3.78");

namespace {

struct Step {
    QString from;
    QString to;
    QString statement;
};

}  // namespace

VersionSteps::VersionSteps(data::TfDM& dm, QString programFolder) : dm_(dm), folder_(std::move(programFolder)) {
    attachedUsers = [this] { return dm_.userAttachments(); };
}

QString VersionSteps::pokazDeletion() {
    initUpgradeData();
    // The resource's text is read; if it cannot be opened, the upgrade stops with an error.
    QFile list(":/upgrade/pokaz-3.77.txt");
    if (!list.open(QIODevice::ReadOnly)) throw AppError(QStringLiteral("Нет данных шага обновления 3.77."));
    // simplified() joins the lines into one, and the spaces are then removed, so the text drops
    // straight into the in (...) list.
    const QString numbers = QString::fromLatin1(list.readAll()).simplified().remove(' ');
    return "delete from pokaz where a1 in  (" + numbers + ")";
}

void VersionSteps::run() {
    // Cleared on each run; only a declined retry sets it, and the function then returns normally.
    stop_ = false;
    data::SettingsStore settings(dm_);
    if (!dm_.nastr->isOpen()) dm_.nastr->open();
    QString version = settings.read("Version", "2.00");
    if (version == kExpected) return;

    ui::HourglassCursor hourglass;
    std::unique_ptr<ui::WaitWindow> wait;
    // The wait window needs a widget application; under a plain QCoreApplication only the
    // hourglass cursor is used.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        wait = std::make_unique<ui::WaitWindow>(QStringLiteral("Идет обновление программы.    Ждите..."));

    // Built before the loop, so pokazDeletion runs, and needs its resource, on every run that gets
    // this far, even when the 3.77 step is skipped.
    const Step steps[] = {
        {"3.77", "3.77.1", pokazDeletion()},
        {"3.77.1", "3.77.2", "delete from pokaz where a1>='56002001' and a1 <='56002380' "},
        {"3.77.2", "3.78", "delete from uslk "},
    };
    bool warned = false;
    // Example: a stored "3.77.1" skips the first step and runs the second, becoming "3.77.2". It
    // then matches the third and ends at "3.78". A stored "2.00" matches no step and ends in the
    // error below.
    for (const Step& step : steps) {
        if (version != step.from) continue;
        if (!warned) {
            ui::showWarning(QStringLiteral("Необходимо произвести обновление структуры БД.") + "\r" +
                            QStringLiteral("Это может потребовать некоторого времени.") + "\r" +
                            QStringLiteral("Закройте все экземпляры программы, запущенные на других компьютерах и") +
                            "\r" +
                            QStringLiteral("работающие с базой данных, установленной на этом компьютере, и нажмите "
                                           "\"OK\"."));
            warned = true;
        }
        // Asked again after each Yes, so the step starts only once fewer than two attachments are
        // reported.
        while (attachedUsers() >= 2) {
            const bool retry = ui::messageBox(
                                   {QStringLiteral("Обновление невозможно, так как к базе данных подключено более "
                                                   "одного пользователя.") +
                                        "\r" +
                                        QStringLiteral("Закройте все экземпляры программы, запущенные на других "
                                                       "компьютерах") +
                                        "\r" +
                                        QStringLiteral("и работающие с базой данных, установленной на этом компьютере.") +
                                        "\r" + QStringLiteral("Повторить попытку обновления?"),
                                    ui::kCaptionQuestion, ui::Icon::Warning, ui::Buttons::YesNo, ui::Answer::Yes}) ==
                               ui::Answer::Yes;
            if (!retry) {
                ui::messageBox({QStringLiteral("Обновление не произведено, приложение будет закрыто!"),
                                ui::kCaptionMessage, ui::Icon::Error, ui::Buttons::Ok, ui::Answer::Ok});
                stop_ = true;
                return;
            }
        }
        try {
            dm_.execSql(step.statement, false);
            // Posting the version commits the step's statement with it.
            settings.write("Version", step.to, true);
        } catch (...) {
            // Any failure of the statement or of the version write becomes one error naming the
            // target version; the stored version stays at the last step that succeeded.
            throw AppError(QStringLiteral("Проблемы при переходе на версию ") + step.to + "." + "\r" +
                           QStringLiteral("Убедитесь, что обновление производится согласно рекомендациям, описанным в "
                                          "руководстве пользователя. При невозможности устранить данную проблему "
                                          "собственными силами обратитесь к разработчику."));
        }
        version = step.to;
    }
    if (version != kExpected) {
        QFile::remove(QDir(folder_).filePath("upg/sprav.xml"));
        throw AppError(QStringLiteral("На версию ") + version + QStringLiteral(" нельзя установить версию ") + kExpected +
                       QStringLiteral(". Порядок обновления версий - в файле history.txt."));
    }
}

}  // namespace vexo::startup
