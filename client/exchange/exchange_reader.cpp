#include "exchange_reader.h"

#include "import_texts.h"
#include "source_excerpt.h"

#include <QFile>

#include <libxml/parserInternals.h>
#include <libxml/xmlreader.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vexo::exchange {

namespace {

// No external entity is ever read: the loader refuses every one and notes
// the first, so the file is refused with a clear reason.
struct EntityGuard {
    static inline thread_local EntityGuard* current = nullptr;
    QString url;
    int line = 0, column = 0;  // where the reference stands
    xmlTextReaderPtr reader = nullptr;
    xmlExternalEntityLoader previous;

    EntityGuard() : previous(xmlGetExternalEntityLoader()) {
        current = this;
        xmlSetExternalEntityLoader(&refuse);
    }
    ~EntityGuard() {
        xmlSetExternalEntityLoader(previous);
        current = nullptr;
    }
    EntityGuard(const EntityGuard&) = delete;
    EntityGuard& operator=(const EntityGuard&) = delete;

    static xmlParserInputPtr refuse(const char* url, const char* id, xmlParserCtxtPtr) {
        if (current && current->url.isEmpty()) {
            current->url = QString::fromUtf8(url ? url : (id ? id : "?"));
            if (current->reader) {
                current->line = xmlTextReaderGetParserLineNumber(current->reader);
                current->column = xmlTextReaderGetParserColumnNumber(current->reader);
            }
        }
        return nullptr;
    }
};

// The first error the parser reports.
struct ParseFault {
    bool set = false;
    int code = 0;
    int line = 0;
    int column = 0;
    QString message;

    void take(const xmlError* e) {
        if (set || !e || e->level < XML_ERR_ERROR) return;
        set = true;
        code = e->code;
        line = e->line;
        column = e->int2;
        message = QString::fromUtf8(e->message ? e->message : "").trimmed();
    }
};

void onStructuredError(void* arg, xmlErrorPtr error) { static_cast<ParseFault*>(arg)->take(error); }

// The parser's own reports on stderr (the decoder's among them) are kept
// quiet while a file is read: its faults reach the user as messages.
struct QuietParser {
    xmlGenericErrorFunc previous = xmlGenericError;
    void* previousContext = xmlGenericErrorContext;
    QuietParser() { xmlSetGenericErrorFunc(nullptr, &ignore); }
    ~QuietParser() { xmlSetGenericErrorFunc(previousContext, previous); }
    QuietParser(const QuietParser&) = delete;
    QuietParser& operator=(const QuietParser&) = delete;
    static void ignore(void*, const char*, ...) {}
};

int readFile(void* context, char* buffer, int len) {
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(len), static_cast<std::FILE*>(context));
    if (got == 0 && std::ferror(static_cast<std::FILE*>(context))) return -1;
    return static_cast<int>(got);
}

int closeFile(void*) { return 0; }  // the file is closed by its owner

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
struct ReaderFree {
    void operator()(xmlTextReader* r) const { xmlFreeTextReader(r); }
};

bool isBlank(const char* text) {
    for (const char* p = text; p && *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
    return true;
}

const char* nameOf(xmlTextReaderPtr r) {
    const xmlChar* n = xmlTextReaderConstName(r);
    return n ? reinterpret_cast<const char*>(n) : "";
}

const char* valueOf(xmlTextReaderPtr r) {
    const xmlChar* v = xmlTextReaderConstValue(r);
    return v ? reinterpret_cast<const char*>(v) : "";
}

QString escaped(const std::string& utf8) {
    QString out;
    const QString text = QString::fromUtf8(utf8);
    out.reserve(text.size());
    for (QChar ch : text) {
        if (ch == '<') out += "&lt;";
        else if (ch == '>') out += "&gt;";
        else if (ch == '&') out += "&amp;";
        else if (ch == '\r') out += "&#13;";
        else out += ch;
    }
    return out;
}

// The text of an element: its text and CDATA, at any depth.
void appendText(const xmlNode* node, std::string& out) {
    for (const xmlNode* n = node->children; n; n = n->next) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (n->content) out += reinterpret_cast<const char*>(n->content);
        } else if (n->type == XML_ELEMENT_NODE) {
            appendText(n, out);
        }
    }
}

// The columns of a row element: one per child element; any other child
// node that is not blank text still makes the row one to load.
void takeRow(const xmlNode* node, ExchangeRow& row) {
    for (const xmlNode* n = node->children; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) {
            row.hasContent = true;
            ExchangeField& f = row.fields.emplace_back();
            f.name = reinterpret_cast<const char*>(n->name);
            appendText(n, f.text);
        } else if (!(n->type == XML_TEXT_NODE && isBlank(reinterpret_cast<const char*>(n->content)))) {
            row.hasContent = true;
        }
    }
}

}  // namespace

QString rowXml(const ExchangeRow& row) {
    const QString table = QString::fromUtf8(row.table);
    if (!row.hasContent) return '<' + table + "/>";
    QString out = '<' + table + '>';
    for (const ExchangeField& f : row.fields) {
        const QString name = QString::fromUtf8(f.name);
        if (f.text.empty()) out += '<' + name + "/>";
        else out += '<' + name + '>' + escaped(f.text) + "</" + name + '>';
    }
    return out + "</" + table + '>';
}

QString ExchangeReader::parseErrorText(int line, int column, const QString& excerpt, const QString& reason) {
    return texts::kParseError.arg(line).arg(column).arg(excerpt, reason);
}

ExchangeHeader ExchangeReader::read(bool references, const std::function<void(ExchangeRow&&)>& onRow) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(QFile::encodeName(path_).constData(), "rb"));
    if (!file) throw ExchangeFileError(texts::kCannotOpen.arg(path_, QString::fromLocal8Bit(std::strerror(errno))));

    EntityGuard entities;
    QuietParser quiet;
    ParseFault fault;
    xmlResetLastError();
    // NOENT substitutes the internal entities (the parser's own limits refuse
    // a bomb); external ones go to the guard, which refuses them. No DTD is
    // loaded and nothing is fetched over the network.
    std::unique_ptr<xmlTextReader, ReaderFree> reader(xmlReaderForIO(
        readFile, closeFile, file.get(), QFile::encodeName(path_).constData(), nullptr, XML_PARSE_NOENT | XML_PARSE_NONET));
    if (!reader) throw ExchangeFileError(texts::kCannotOpen.arg(path_, QStringLiteral("libxml2")));
    xmlTextReaderPtr r = reader.get();
    entities.reader = r;
    xmlTextReaderSetStructuredErrorHandler(r, onStructuredError, &fault);

    ExchangeHeader header;
    bool rootSeen = false, headerSeen = false, dataSeen = false, dataHasChildren = false;
    bool versionSeen = false;
    int versionDepth = -1;  // VERSION_SPR open, its first child not met yet
    int dataDepth = -1;     // inside the first DATA
    int position = 0;
    size_t columnsLastRow = 0;

    int rc = xmlTextReaderRead(r);
    while (rc == 1) {
        const int type = xmlTextReaderNodeType(r);
        const int depth = xmlTextReaderDepth(r);
        if (type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE || type == XML_READER_TYPE_WHITESPACE) {
            rc = xmlTextReaderRead(r);
            continue;
        }
        if (versionDepth >= 0 && type != XML_READER_TYPE_END_ELEMENT) {
            // The first child of VERSION_SPR holds the version.
            if (depth == versionDepth + 1 && (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA))
                header.version = QString::fromUtf8(valueOf(r));
            versionDepth = -1;
        }
        if (type == XML_READER_TYPE_ELEMENT) {
            const char* name = nameOf(r);
            const bool empty = xmlTextReaderIsEmptyElement(r) == 1;
            rootSeen = true;
            if (!headerSeen && std::strcmp(name, "HEADER") == 0) {
                headerSeen = true;
                xmlChar* outer = xmlTextReaderReadOuterXml(r);
                header.headerXml = QString::fromUtf8(outer ? reinterpret_cast<const char*>(outer) : "");
                xmlFree(outer);
            }
            if (references && !versionSeen && std::strcmp(name, "VERSION_SPR") == 0) {
                versionSeen = true;
                header.version = QString();
                if (!empty) versionDepth = depth;
            }
            if (dataDepth >= 0 && depth == dataDepth + 1) {
                // A row: its subtree alone is built, walked and let go.
                ++header.childCount;
                dataHasChildren = true;
                ExchangeRow row{name, {}, false, ++position};
                if (!empty) {
                    const xmlNode* node = xmlTextReaderExpand(r);
                    if (!node) {
                        rc = -1;
                        break;
                    }
                    // Rows of a table come alike: room for as many columns as the last.
                    row.fields.reserve(columnsLastRow);
                    takeRow(node, row);
                    columnsLastRow = row.fields.size();
                }
                onRow(std::move(row));
                rc = empty ? xmlTextReaderRead(r) : xmlTextReaderNext(r);
                continue;
            }
            if (!dataSeen && std::strcmp(name, "DATA") == 0) {
                dataSeen = true;
                if (!empty) dataDepth = depth;
            }
        } else if (type == XML_READER_TYPE_END_ELEMENT) {
            if (dataDepth >= 0 && depth == dataDepth) dataDepth = -1;
        } else if (dataDepth >= 0 && depth == dataDepth + 1) {
            // Text, CDATA, a comment or an instruction among the rows.
            const bool text = type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA;
            if (!(text && isBlank(valueOf(r)))) {
                ++header.childCount;
                dataHasChildren = true;
            }
        }
        rc = xmlTextReaderRead(r);
    }

    if (rc != 0 || fault.set || !entities.url.isEmpty()) {
        if (!fault.set) fault.take(xmlGetLastError());
        const xmlChar* declared = xmlTextReaderConstEncoding(r);
        const QString encoding = declared ? QString::fromUtf8(reinterpret_cast<const char*>(declared)) : QString();
        const int parserLine = xmlTextReaderGetParserLineNumber(r);
        const int parserColumn = xmlTextReaderGetParserColumnNumber(r);
        reader.reset();
        file.reset();
        SourceFile source(path_, encoding);
        if (!rootSeen && (fault.code == XML_ERR_DOCUMENT_EMPTY || fault.code == XML_ERR_DOCUMENT_END) &&
            source.holdsNoElement())
            throw ExchangeFileError(texts::kNoRoot);
        QString reason = fault.message;
        int line = fault.line, column = fault.column;
        if (!entities.url.isEmpty()) {
            reason = texts::kExternalEntity.arg(entities.url);
            line = entities.line;
            column = entities.column;
        } else if (fault.code == XML_ERR_ENTITY_LOOP) {
            // Reported inside the entity's text: the place in the file is the parser's.
            reason = texts::kEntityLimit;
            line = parserLine;
            column = parserColumn;
        } else if (fault.code == XML_ERR_UNSUPPORTED_ENCODING) {
            reason = texts::kUnknownEncoding.arg(encoding.isEmpty() ? fault.message.section(' ', -1) : encoding);
        } else if (line <= 0) {
            // The decoder fails ahead of the parser: the place is found here.
            if (const auto bad = source.firstUndecodable()) {
                line = bad->line;
                column = bad->column;
                reason = texts::kBadBytes.arg(encoding, bad->bytes);
            }
        }
        if (line <= 0) line = 1;
        if (column <= 0) column = 1;
        throw ExchangeFileError(parseErrorText(line, column, source.excerpt(line, column, kExcerptRadius), reason));
    }
    if (!rootSeen) throw ExchangeFileError(texts::kNoRoot);
    if (!headerSeen) throw ExchangeFileError(texts::kNoHeader);
    if (references && !versionSeen) throw ExchangeFileError(texts::kNoVersion);
    if (!dataSeen) throw ExchangeFileError(texts::kNoData);
    if (!dataHasChildren) throw ExchangeFileError(texts::kNoRows);
    return header;
}

}  // namespace vexo::exchange
