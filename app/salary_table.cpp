#include "app/salary_table.h"
