#include "scratch_runs.h"
