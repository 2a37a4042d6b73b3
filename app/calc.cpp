#include "app/calc.h"
