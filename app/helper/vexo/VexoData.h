#pragma once

// Every device item, the list operations over them and the static key and
// parameter tables. Include this header rather than the single ones.

#include "helper/vexo/VexoItem.h"
#include "helper/vexo/VexoItems.h"
#include "helper/vexo/Light.h"
#include "helper/vexo/Script.h"
#include "helper/vexo/StaticTables.h"
#include "helper/vexo/Key.h"
