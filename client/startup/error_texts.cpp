#include "error_texts.h"

#include <algorithm>

#include <QFile>
#include <QHash>

// Resources of a static library are registered by hand.
static void initServerErrorsData() { Q_INIT_RESOURCE(server_errors); }

namespace vexo::startup {

namespace {

// Read once, on the first error shown.
const QHash<long, QString>& table() {
    static const QHash<long, QString> t = [] {
        QHash<long, QString> h;
        const QString data = QString::fromUtf8(errorTextsData());
        for (QStringView line : QStringView(data).split(u'\n')) {
            if (line.endsWith(u'\r')) line.chop(1);
            if (line.isEmpty() || line.startsWith(u'#')) continue;
            const qsizetype tab = line.indexOf(u'\t');
            if (tab <= 0) continue;
            bool ok = false;
            const long code = line.left(tab).toLong(&ok);
            if (ok) h.insert(code, line.mid(tab + 1).toString());
        }
        return h;
    }();
    return t;
}

}  // namespace

QByteArray errorTextsData() {
    initServerErrorsData();
    QFile file(":/server_errors/error-texts.tsv");
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QString errorTextForCode(long statusCode) { return table().value(statusCode); }

long mostSpecificCode(const std::vector<long>& codes) {
    static const std::vector<long> frames{
        335544569,  // Dynamic SQL Error
        335544436,  // SQL error code = N
    };
    static const std::vector<long> particulars{
        335545033,  // expected length N, actual M
        335544878,  // concurrent transaction number is N
        335545072,  // Problematic key value is ...
        335544842,  // the procedure and trigger trace
        335544382,  // a free text line
    };
    const auto among = [](const std::vector<long>& list, long code) {
        return std::find(list.begin(), list.end(), code) != list.end();
    };
    long chosen = codes.empty() ? 0 : codes.front();
    for (long code : codes)
        if (!among(frames, code) && !among(particulars, code)) chosen = code;
    return chosen;
}

}  // namespace vexo::startup
