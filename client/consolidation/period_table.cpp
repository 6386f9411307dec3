#include "period_table.h"
