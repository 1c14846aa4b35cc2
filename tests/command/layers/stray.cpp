// A file the layer table does not name.
#include "command/parse.h"
