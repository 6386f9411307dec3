#include "composition_names.h"
