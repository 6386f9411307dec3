/*
 * Splits an isql-style SQL script into statements and runs them in order against an attachment.
 * splitScript scans character by character, keeping comments, quoted text and q'' literals whole
 * so that a terminator inside them does not end a statement, and obeys SET TERM by switching the
 * terminator it looks for. Each statement carries the line it starts on, which runScript puts into
 * the message of any Error it rethrows. runScript works in one transaction, committing after each
 * DDL statement, at each COMMIT and at the end.
 */
#include "script.h"

#include "error.h"
#include "statement.h"
#include "transaction.h"
#include "win1251.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace vexo::fb {

namespace {

// Trims, collapses each run of blanks to one space and upper-cases, so "  set   term ^" compares
// as "SET TERM ^".
std::string upperTrimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    std::string out;
    bool space = false;
    for (size_t i = b; i < e; ++i) {
        const auto ch = static_cast<unsigned char>(s[i]);
        if (std::isspace(ch)) {
            space = true;
            continue;
        }
        if (space) out.push_back(' ');
        space = false;
        out.push_back(static_cast<char>(std::toupper(ch)));
    }
    return out;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

std::vector<ScriptStatement> splitScript(std::string_view script) {
    std::vector<ScriptStatement> out;
    std::string terminator = ";";
    std::string current;
    int line = 1;
    int startLine = 0;
    size_t i = 0;
    const size_t n = script.size();

    auto finish = [&] {
        const std::string upper = upperTrimmed(current);
        // With terminator ";", the text "SET TERM ^ ;" arrives here as "SET TERM ^ " and makes "^"
        // the terminator; a later "SET TERM ; ^" switches back. The SET TERM itself is not
        // emitted.
        if (startsWith(upper, "SET TERM ")) {
            // The new terminator is written without blanks; take it from the raw text.
            size_t p = current.find_first_not_of(" \t\r\n");
            p = current.find_first_of(" \t\r\n", p);            // after SET
            p = current.find_first_not_of(" \t\r\n", p);        // TERM
            p = current.find_first_of(" \t\r\n", p);            // after TERM
            p = current.find_first_not_of(" \t\r\n", p);
            size_t e = current.find_first_of(" \t\r\n", p);
            terminator = current.substr(p, e == std::string::npos ? std::string::npos : e - p);
        } else if (!upper.empty()) {
            const size_t b = current.find_first_not_of(" \t\r\n");
            const size_t e = current.find_last_not_of(" \t\r\n");
            out.push_back(ScriptStatement{current.substr(b, e - b + 1), startLine});
        }
        current.clear();
        startLine = 0;
    };

    while (i < n) {
        const char ch = script[i];
        // startLine is taken at the first non-blank character; a comment met before any statement
        // text clears it again.
        if (startLine == 0 && !std::isspace(static_cast<unsigned char>(ch))) startLine = line;
        if (ch == '\n') ++line;

        if (ch == '-' && i + 1 < n && script[i + 1] == '-') {
            // A comment before a statement starts belongs to nobody.
            const size_t e = script.find('\n', i);
            const size_t stop = e == std::string_view::npos ? n : e;
            // A comment inside a statement stays in its text; i then stops on the newline, so the
            // next pass counts that line.
            if (!current.empty()) current.append(script.substr(i, stop - i));
            else startLine = 0;
            i = stop;
            continue;
        }
        if (ch == '/' && i + 1 < n && script[i + 1] == '*') {
            const size_t e = script.find("*/", i + 2);
            const size_t stop = e == std::string_view::npos ? n : e + 2;
            // Newlines inside the block comment are counted here because the main loop jumps past
            // them.
            for (size_t k = i + 1; k < stop; ++k)
                if (script[k] == '\n') ++line;
            if (!current.empty()) current.append(script.substr(i, stop - i));
            else startLine = 0;
            i = stop;
            continue;
        }
        // q'{…}': a literal with a delimiter of its own; apostrophes and
        // terminators inside it are text.
        if ((ch == 'q' || ch == 'Q') && i + 2 < n && script[i + 1] == '\'' &&
            (i == 0 || !(std::isalnum(static_cast<unsigned char>(script[i - 1])) || script[i - 1] == '_' ||
                         script[i - 1] == '$'))) {
            const char open = script[i + 2];
            // The delimiter after q' pairs with its closing bracket for (, {, [ and <; any other
            // character closes itself, e.g. q'!it's!' ends at "!'".
            const char close = open == '(' ? ')' : open == '{' ? '}' : open == '[' ? ']' : open == '<' ? '>' : open;
            size_t k = i + 3;
            while (k + 1 < n && !(script[k] == close && script[k + 1] == '\'')) {
                if (script[k] == '\n') ++line;
                ++k;
            }
            // An unclosed literal runs to the end of the script.
            const size_t stop = k + 1 < n ? k + 2 : n;
            current.append(script.substr(i, stop - i));
            i = stop;
            continue;
        }
        if (ch == '\'' || ch == '"') {
            size_t k = i + 1;
            while (k < n) {
                if (script[k] == ch) {
                    // A doubled quote is an escaped one and stays inside the literal, e.g.
                    // 'it''s'.
                    if (k + 1 < n && script[k + 1] == ch) {
                        k += 2;
                        continue;
                    }
                    break;
                }
                if (script[k] == '\n') ++line;
                ++k;
            }
            const size_t stop = k < n ? k + 1 : n;
            current.append(script.substr(i, stop - i));
            i = stop;
            continue;
        }
        // The terminator may be several characters long, as set by SET TERM.
        if (script.compare(i, terminator.size(), terminator) == 0) {
            finish();
            i += terminator.size();
            continue;
        }
        // Blanks between statements belong to nobody either.
        if (!current.empty() || !std::isspace(static_cast<unsigned char>(ch))) current.push_back(ch);
        ++i;
    }
    // A last statement without a terminator is still emitted.
    finish();
    return out;
}

void runScript(Attachment& attachment, std::string_view script, const std::string& origin) {
    Transaction tr(attachment);
    for (const ScriptStatement& st : splitScript(script)) {
        const std::string upper = upperTrimmed(st.text);
        if (upper == "COMMIT" || upper == "COMMIT WORK") {
            tr.commit();
            continue;
        }
        // These are client-tool settings with no statement to execute, so they are skipped.
        if (startsWith(upper, "SET SQL DIALECT") || startsWith(upper, "SET NAMES") ||
            startsWith(upper, "SET AUTODDL"))
            continue;
        try {
            Statement stmt(tr, st.text);
            stmt.execute();
            // Each DDL statement is committed at once, so that the objects it defines are
            // committed before the statements that follow use them.
            if (stmt.type() == StatementType::Ddl) tr.commit();
        } catch (const Error& e) {
            std::ostringstream where;
            where << (origin.empty() ? std::string("script") : origin) << ", line " << st.line << ": " << e.what();
            throw Error(where.str(), e.gdsCode(), e.sqlCode(), e.gdsCodes(), e.sqlState(), e.exceptionText());
        }
    }
    tr.commit();
}

void runScriptFile(Attachment& attachment, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    // The file's bytes are taken as UTF-8 and converted to WIN1251 before splitting; only the file
    // name becomes the origin.
    runScript(attachment, utf8ToWin1251(text.str()), file.filename().string());
}

}  // namespace vexo::fb
