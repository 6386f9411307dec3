#include "error.h"

#include "win1251.h"

#include <ibase.h>

#include <algorithm>

namespace vexo::fb {

Error::Error(std::string message, long gdsCode, int sqlCode, std::vector<long> gdsCodes,
             std::string sqlState, std::optional<std::string> exceptionText)
    : std::runtime_error(std::move(message)),
      gdsCode_(gdsCode),
      sqlCode_(sqlCode),
      gdsCodes_(std::move(gdsCodes)),
      sqlState_(std::move(sqlState)),
      exceptionText_(std::move(exceptionText)) {}

bool Error::hasCode(long code) const {
    return std::find(gdsCodes_.begin(), gdsCodes_.end(), code) != gdsCodes_.end();
}

namespace {

// Every isc_arg_gds entry of the vector, in order.
std::vector<long> collectCodes(const ISC_STATUS* status) {
    std::vector<long> codes;
    for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds) codes.push_back(static_cast<long>(*p));
        if (kind == isc_arg_cstring) ++p;  // length, then pointer
        ++p;
    }
    return codes;
}

// One interpreted message of the vector and the code it was made from.
struct Line {
    ISC_STATUS code;
    std::string text;
};

// A PSQL exception reads "exception N", the exception's name, the text it was
// raised with (absent when it has none; formatted when raised with USING),
// then the trace of procedures and triggers.
std::optional<std::string> exceptionText(const std::vector<Line>& lines) {
    if (lines.empty() || lines[0].code != isc_except) return std::nullopt;
    if (lines.size() > 2 && (lines[2].code == isc_random || lines[2].code == isc_formatted_exception))
        return lines[2].text;
    return std::string();
}

}  // namespace

void checkStatus(const long* statusIn) {
    const auto* status = reinterpret_cast<const ISC_STATUS*>(statusIn);
    if (!(status[0] == 1 && status[1] != 0)) return;

    std::vector<Line> lines;
    const ISC_STATUS* cursor = status;
    char buffer[1024];
    for (;;) {
        const ISC_STATUS code = cursor[0] == isc_arg_gds ? cursor[1] : 0;
        if (fb_interpret(buffer, sizeof buffer, &cursor) <= 0) break;
        lines.push_back({code, win1251ToUtf8(buffer)});
    }
    std::string text;
    for (const Line& line : lines) {
        if (!text.empty()) text += '\n';
        text += line.text;
    }
    char state[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(state, status);
    throw Error(std::move(text), static_cast<long>(status[1]), isc_sqlcode(status), collectCodes(status), state,
                exceptionText(lines));
}

}  // namespace vexo::fb
