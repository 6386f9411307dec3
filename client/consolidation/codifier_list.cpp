#include "codifier_list.h"
