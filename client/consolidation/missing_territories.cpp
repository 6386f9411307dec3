#include "missing_territories.h"
