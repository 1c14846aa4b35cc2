// An input file that reaches sideways into the data files.
#include "launchr/data/menu_file.h"
