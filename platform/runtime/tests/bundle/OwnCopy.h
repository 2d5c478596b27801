#pragma once

// Which bundle's copy answered.
const char* kgOwnCopy();
