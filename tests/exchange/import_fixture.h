#pragma once

#include "connected_module.h"
#include "exchange/exchange_loader.h"
#include "exchange_files.h"
#include "qstring_print.h"
#include "scripted_dialogs.h"

#include <QStringList>

#include <filesystem>
#include <string>

namespace vexo::test {

// A fresh database of the delivered schema with a small codifier and
// catalogue, a program folder, and the loader on it. Questions are answered
// by script (unscripted: their default button).
struct ImportFixture : ConnectedModule {
    ImportFixture();

    TempDir folder{"vexo-import"};
    ScriptedDialogs dialogs;
    exchange::ExchangeLoader loader;
    fb::Attachment other = db.connectAgain();
    int beeps = 0;
    QStringList journal;  // the lines of the last journal record

    std::filesystem::path file(const std::string& name = "data.xml") const { return folder.path() / name; }
    // Writes the document (UTF-8, converted to its encoding) and loads it.
    exchange::ImportOutcome load(const std::string& document, exchange::ImportRequest request = {},
                                 const std::string& encoding = "windows-1251");
    exchange::ImportOutcome loadFile(const std::filesystem::path& path, exchange::ImportRequest request = {});

    // What this workstation reads, and what another one reads (committed only; UTF-8, "none" for null).
    qint64 here(const std::string& sqlUtf8);
    std::string hereText(const std::string& sqlUtf8);
    std::string there(const std::string& sqlUtf8) { return readCommitted(other, sqlUtf8); }

    // The text of the failure that ended a load ("" when none).
    static QString failureText(const exchange::ImportOutcome& outcome);
};

// A TBL row: the key, the columns given, TIPSVODA last unless given.
Fields tblRow(int ntbl, const std::string& lpu, const std::string& period, int god, const std::string& row,
              const Fields& more = {}, const std::string& tipSvoda = "0");
std::string tbl(int ntbl, const std::string& lpu, const std::string& period, int god, const std::string& rowNo,
                const Fields& more = {}, const std::string& tipSvoda = "0");

}  // namespace vexo::test
