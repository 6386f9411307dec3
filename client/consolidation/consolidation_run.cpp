#include "consolidation_run.h"
