#pragma once
#include <MessageUI/MFMailComposeViewController.h>
