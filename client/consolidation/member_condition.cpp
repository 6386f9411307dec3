#include "member_condition.h"
