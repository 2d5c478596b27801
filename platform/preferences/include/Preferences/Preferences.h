#pragma once
// The preferences pages framework.
#include <Preferences/PSListController.h>
#include <Preferences/PSRowDescription.h>
