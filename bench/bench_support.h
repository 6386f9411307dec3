#pragma once

#include <algorithm>
#include <vector>

namespace vexo::bench {

// The median round: the timing programs turn the order of their rounds.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The demo's codifier grown large: 1 000 more territories and 100 more
// consolidations of ten members each (UTF-8 SQL).
inline const char* const kLargeCodifier =
    "execute block as\n"
    "declare n integer = 0; declare k integer; declare a3 varchar(222);\n"
    "begin\n"
    "  while (n < 1000) do begin\n"
    "    insert into KODIF (A, C, B, B1, A3, RAION) values ('02' || lpad(:n, 4, '0'), lpad(2000 + :n, 4, '0'),\n"
    "      'Территория ' || (1000 - :n), 'Полное название территории ' || :n, '', '20');\n"
    "    n = n + 1;\n"
    "  end\n"
    "  n = 0;\n"
    "  while (n < 100) do begin\n"
    "    a3 = ''; k = 0;\n"
    "    while (k < 10) do begin a3 = a3 || lpad(2000 + :n * 10 + :k, 4, '0'); k = k + 1; end\n"
    "    insert into KODIF (A, C, B, B1, A3, RAION) values ('03' || lpad(:n, 4, '0'), lpad(3000 + :n, 4, '0'),\n"
    "      'Свод ' || (100 - :n), 'Полное название свода ' || :n, :a3, '30');\n"
    "    n = n + 1;\n"
    "  end\n"
    "end";

}  // namespace vexo::bench
