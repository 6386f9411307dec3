/*
 * Runs the desktop client from launch to its event loop. runProgram keeps one running copy per
 * user and handles the command word: install and uninstall are refused, and PASSWORD rewrites the
 * stored password before a normal start. It shows a drawn splash picture, connects the data module
 * through DatabaseConnection, and installs the feature launchers into the main window. It then
 * routes the application's exception hook to that window and asks for a login before showing it.
 * Start-up failures are shown by showStartupError and end with code 1.
 */
#include "program_entry.h"

#include "arrays/array_launcher.h"
#include "arrays/indicator_settings.h"
#include "arrays/list_launcher.h"
#include "arrays/tf_compare.h"
#include "arrays/tf_gr_array.h"
#include "arrays/tf_str_arr_time.h"
#include "arrays/tf_str_array.h"
#include "arrays/tf_str_terr_time.h"

#include "consolidation/svod_launcher.h"
#include "control/control_launcher.h"

#include "data/data_module.h"
#include "database_connection.h"
#include "exchange/exchange_launcher.h"
#include "exchange/import_launcher.h"
#include "exchange/redundant_launcher.h"
#include "exchange/reference_launcher.h"
#include "exchange/transfer_launcher.h"
#include "error_report.h"
#include "office/export/office_export_launcher.h"
#include "settings/settings_launcher.h"
#include "login_dialog.h"
#include "single_instance.h"
#include "ui/app_error.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "vexo_ini.h"
#include "workspace/tf_main.h"

#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QSplashScreen>

#include <memory>

namespace vexo::startup {

namespace {

// Drawn at run time on a solid 480 by 260 background, with a large bold title above the centre and
// a smaller subtitle below it.
QPixmap startupPicture() {
    QPixmap picture(480, 260);
    picture.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter p(&picture);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPointSize(36);
    title.setBold(true);
    p.setFont(title);
    p.drawText(picture.rect().adjusted(0, -30, 0, 0), Qt::AlignCenter, QStringLiteral("Ривента"));
    QFont sub = p.font();
    sub.setPointSize(11);
    sub.setBold(false);
    p.setFont(sub);
    p.drawText(picture.rect().adjusted(0, 70, 0, 0), Qt::AlignCenter,
               QStringLiteral("Статистическая отчётность здравоохранения"));
    return picture;
}

void showStartupError(std::exception_ptr error) {
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const AppError& e) {
        text = e.text();
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Непредвиденная ошибка при запуске.");
    }
    ui::showError(text);
}

}  // namespace

// Case-insensitive. The executable name is checked before UNINSTALL and PASSWORD, so a program
// named setup that is started with uninstall still gives Install. Anything else, including no
// argument, gives Start.
CommandWord commandWord(const QStringList& arguments, const QString& executableName) {
    const QString exe = executableName.toUpper();
    const QString word = arguments.isEmpty() ? QString() : arguments.first().toUpper();
    if (word == "INSTALL") return CommandWord::Install;
    if (exe == "SETUP.EXE" || exe == "SETUP") return CommandWord::Install;
    if (word == "UNINSTALL") return CommandWord::Uninstall;
    if (word == "PASSWORD") return CommandWord::Password;
    return CommandWord::Start;
}

bool rewritePasswordLine(const QString& iniPath) {
    VexoIni ini(iniPath);
    const QStringList lines = ini.readLines();  // a missing file fails here and ends the start
    // The suggested answer is the file's fifth line, or empty when the file has fewer than five.
    const auto answer = ui::inputBox({QStringLiteral("Подключение к БД"),
                                      QStringLiteral("Введите пароль системного администратора Interbase:"),
                                      lines.value(4), true});
    // Cancelling leaves the file untouched; runProgram ignores the result and goes on to the
    // normal start either way.
    if (!answer) return false;
    ini.writeLines(VexoIni::withPassword(lines, *answer));
    return true;
}

int runProgram(int argc, char** argv) {
    ui::VexoApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexo"));
    QApplication::setApplicationDisplayName(workspace::TfMain::kTitle);

    // The key is per user, so different users on one machine can each run a copy.
    SingleInstance single(QStringLiteral("Vexo-Riventa-") + qEnvironmentVariable("USER", "user"));
    if (!single.mayStart()) return 0;
    // Listening starts at once, but until setWindow is called a later copy is refused and told the
    // program is already running.
    single.listen();

    const QString folder = QApplication::applicationDirPath();
    QStringList arguments = QApplication::arguments();
    const QString executable = QFileInfo(arguments.takeFirst()).fileName();
    switch (commandWord(arguments, executable)) {
        case CommandWord::Install:
        case CommandWord::Uninstall:
            ui::showError(QStringLiteral("Установка и удаление программы в этой сборке недоступны."));
            return 2;
        case CommandWord::Password:
            try {
                rewritePasswordLine(folder + "/" + VexoIni::kFileName);
            } catch (...) {
                showStartupError(std::current_exception());
                return 1;
            }
            // After the password line is handled, the normal start follows.
            break;
        case CommandWord::Start: break;
    }

    auto splash = std::make_unique<QSplashScreen>(startupPicture(), Qt::WindowStaysOnTopHint);
    splash->setCursor(Qt::WaitCursor);
    splash->show();
    // repaint and processEvents make the picture appear now, before the blocking database work
    // below.
    splash->repaint();
    QApplication::processEvents();

    ErrorReport errors(folder);
    data::TfDM dm;
    DatabaseConnection connection(dm, folder);
    connection.applyUpdatePackages = [&dm, &folder, &splash] {
        // The picture stays on top of everything: the update's windows go before it.
        if (splash && QFileInfo::exists(folder + "/upg/sprav.xml")) splash->hide();
        exchange::applyReferenceUpdate(dm, folder);
    };
    bool ready = false;
    try {
        ready = connection.createDataModule();
    } catch (...) {
        splash->hide();
        showStartupError(std::current_exception());
        return 1;
    }
    // A false result with no exception ends the start with code 1 and no further message here.
    if (!ready) return 1;

    workspace::TfMain main(dm, errors);
    main.setConnection(&connection);
    main.setProgramFolder(folder);
    auto& control = control::ControlLauncher::install(main);
    auto& office = office::OfficeExportLauncher::install(main);
    auto& settings = settings::SettingsLauncher::install(main);
    arrays::registerIndicatorTab(settings);
    // Launchers that others depend on are installed first and passed in: consolidation gets
    // control, office export and settings, and the array launcher gets office export.
    consolidation::SvodLauncher::install(main, {&control, &office, &settings});
    auto& arrayLauncher = arrays::ArrayLauncher::install(main, {&office});
    arrays::registerStrArray(arrayLauncher);
    arrays::registerGrArray(arrayLauncher);
    arrays::registerStrArrTime(arrayLauncher);
    arrays::registerStrTerrTime(arrayLauncher);
    arrays::registerCompare(arrayLauncher);
    arrays::ListLauncher::install(main);
    exchange::ExchangeLauncher::install(main);
    exchange::ImportLauncher::install(main);
    exchange::TransferLauncher::install(main);
    exchange::ReferenceLauncher::install(main);
    exchange::RedundantLauncher::install(main);
    // From here on, exceptions reaching the application's hook are handed to the main window.
    app.setExceptionHook([&main](std::exception_ptr e) { main.ApplicationEvents1Exception(e); });
    single.setWindow(&main);  // the login window, while it is up, comes forward instead

    // The picture stays on top of everything: it goes before the login window.
    splash->hide();
    splash.reset();
    bool mayWork = false;
    try {
        // Login gets the module and the rights object of the main window. False means the user may
        // not work, and the program then exits with code 0.
        mayWork = Login(dm, main.rights());
    } catch (...) {
        showStartupError(std::current_exception());
        return 1;
    }
    if (!mayWork) return 0;  // the login window has said why
    main.show();
    return QApplication::exec();
}

}  // namespace vexo::startup
