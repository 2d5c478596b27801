// `kgsim window`: the device's screen in a desktop window. The picture is
// the device's own snapshot, fetched again whenever a process of the device
// says its screen changed; mouse and keys become the same requests kgsim's
// verbs send.
#include <CoreFoundation/CFNotificationCenter.h>
#include <Foundation/NSRunLoop.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>

#include "Commands.h"
#include "WindowKeys.h"

namespace kgsim {
namespace {

namespace fs = std::filesystem;

// Points from the edge within which a vertical drag opens or closes
// Notification Center, and how far it must go.
constexpr double kEdge = 20;
constexpr double kEdgeTravel = 40;
// How far one wheel step drags, in points.
constexpr double kWheelPoints = 20;

// Lets a unique_ptr own a cairo surface, so that an early return or an exception gives it back.
struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// Events and notifications only change fields or send requests; run() alone decides when to draw.
// A pass of its loop handles the waiting SDL events, sends the last mouse move, lets the run loop
// deliver notifications, and calls redraw() if dirty_ is set and a frame's time has passed.
// redraw() reads the device's state anew, fetches a picture and puts it on the screen. open() must
// come before run(). Positions given to press, move and release are in points, which are window
// pixels divided by scale_.
class DeviceWindow {
 public:
  DeviceWindow(const Context& context, int scale) : context_(context), scale_(scale) {}
  ~DeviceWindow();
  void open();
  void run();

 private:
  // What the held button is doing: chosen in press(), kept while the mouse moves, and back to None
  // in release().
  enum class Gesture { None, Touch, OpenCenter, CloseCenter };

  std::optional<kg::control::Reply> ask(const std::vector<std::string>& words);
  void act(const std::vector<std::string>& words);
  void readState();
  void redraw();
  Surface picture();
  Surface offPicture(int width, int height);
  void drawHelp(cairo_surface_t* surface);
  void present(cairo_surface_t* surface);
  void handle(const SDL_Event& event);
  void press(double x, double y);
  void move(double x, double y);
  void release(double x, double y);
  void key(const SDL_KeyboardEvent& event);
  void rotate(int step);
  void saveScreenshot();
  void watchLaunchd();

  // Held by reference, so the context must outlive the window.
  const Context& context_;
  int scale_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // Size in pixels of the picture last presented; press() finds the bottom edge from the height.
  int textureWidth_ = 0, textureHeight_ = 0;
  fs::path snapshotFolder_;
  bool booted_ = false;
  bool centerOpen_ = false;
  int orientation_ = 1;
  // The launchd being watched, or 0 for none. readState() compares it with the running one to
  // notice a new boot.
  int launchdPid_ = 0;
  int launchdToken_ = 0;
  // Asks for a redraw. It starts true so that the first pass draws, and its address is what the
  // notification center hands to screenChanged().
  bool dirty_ = true;
  bool help_ = false;
  bool quit_ = false;
  bool shown_ = false;
  Gesture gesture_ = Gesture::None;
  double pressX_ = 0, pressY_ = 0;
  // The latest drag position not sent yet, in points.
  std::optional<std::pair<double, double>> pendingMove_;
  double frameSeconds_ = 1.0 / 60;
};

// The observer is the address of dirty_, not of the window. Setting the flag is enough: however
// many changes arrive between two frames, they cost one snapshot.
void screenChanged(CFNotificationCenterRef, void* observer, const char*, const void*, const void*) {
  *static_cast<bool*>(observer) = true;
}

// Coordinates go as text with one decimal: pixel 25 at scale 2 is 12.5 points and stays \"12.5\",
// while 3.333 becomes \"3.3\".
std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// Runs also when open() throws halfway, since the object is complete by then; hence the test
// before each release. The observer goes first because it points into this object, and the texture
// goes before the renderer that made it.
DeviceWindow::~DeviceWindow() {
  CFNotificationCenterRemoveObserver(CFNotificationCenterGetDarwinNotifyCenter(), &dirty_,
                                     kg::control::kScreenChangedNotification, nullptr);
  if (launchdToken_) NSRunLoop::mainRunLoop().removeFileDescriptor(launchdToken_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
  std::error_code ec;
  if (!snapshotFolder_.empty()) fs::remove_all(snapshotFolder_, ec);
}

void DeviceWindow::open() {
  // mkdtemp replaces the six X in place, so it needs a string it can write to. The folder is
  // remembered only once it exists, because the destructor deletes whatever snapshotFolder_ names.
  std::string folder = (fs::temp_directory_path() / "kgsim-window-XXXXXX").string();
  if (!::mkdtemp(folder.data())) throw Failure("Cannot make a folder for the window's pictures.");
  snapshotFolder_ = folder;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    throw Failure(std::string("Cannot open a window: ") + SDL_GetError() + ".");
  }
  // There is no window yet, so this call sets no title; the first redraw does.
  readState();
  auto profile = kg::device::currentProfile();
  window_ = SDL_CreateWindow("kgsim", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             static_cast<int>(profile.screenWidth * scale_),
                             static_cast<int>(profile.screenHeight * scale_), 0);
  if (!window_) throw Failure(std::string("Cannot open a window: ") + SDL_GetError() + ".");
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) throw Failure(std::string("Cannot draw in the window: ") + SDL_GetError() + ".");
  SDL_DisplayMode mode;
  // A display that reports no rate leaves the 60 frames a second set at the start.
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
    frameSeconds_ = 1.0 / mode.refresh_rate;
  }
  CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), &dirty_,
                                  screenChanged, kg::control::kScreenChangedNotification, nullptr,
                                  CFNotificationSuspensionBehaviorDeliverImmediately);
  SDL_StartTextInput();
}

// Each request has a connection of its own. An empty result means that nothing answered, which is
// different from a reply whose ok is false.
std::optional<kg::control::Reply> DeviceWindow::ask(const std::vector<std::string>& words) {
  int fd = kg::control::connectTo(hostPath(context_, kg::control::kControlSocketPath));
  if (fd < 0) return std::nullopt;
  auto reply = kg::control::exchange(fd, words);
  ::close(fd);
  return reply;
}

// What the user did: a refusal is told on standard error, the window goes on.
void DeviceWindow::act(const std::vector<std::string>& words) {
  if (!booted_) return;
  auto reply = ask(words);
  if (reply && !reply->ok) std::cerr << "kgsim window: " << reply->status << "\n";
}

// Takes the device's state afresh instead of tracking it from the requests sent, so changes made
// by other programs show up too. Notification Center counts as open only on a booted device,
// whatever the stored state says.
void DeviceWindow::readState() {
  auto state = kg::device::currentState();
  int launchd = runningLaunchd(context_);
  booted_ = launchd != 0;
  centerOpen_ = booted_ && state.notificationCenterOpen;
  orientation_ = state.orientation;
  // Only a launchd not seen before gets a new watch; the pid is stored first because
  // watchLaunchd() reads it.
  if (booted_ && launchd != launchdPid_) {
    launchdPid_ = launchd;
    watchLaunchd();
  }
  auto profile = kg::device::currentProfile();
  std::string title =
      profile.modelName + " (" + profile.modelIdentifier + ") - " + (booted_ ? "booted" : "off");
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

// A device that shuts down ends its launchd; the window learns of it from
// the process itself.
void DeviceWindow::watchLaunchd() {
  // At most one watch is registered: the one on an earlier launchd goes before the new one is
  // made.
  if (launchdToken_) NSRunLoop::mainRunLoop().removeFileDescriptor(launchdToken_);
  launchdToken_ = 0;
  int fd = static_cast<int>(::syscall(SYS_pidfd_open, launchdPid_, 0));
  if (fd < 0) return;
  // A pidfd becomes readable when its process ends, so this runs once, at shutdown. It unregisters
  // before closing the descriptor, and clears the pid so that the next boot is watched even if it
  // gets the same number.
  launchdToken_ = NSRunLoop::mainRunLoop().addFileDescriptor(fd, [this, fd] {
    NSRunLoop::mainRunLoop().removeFileDescriptor(launchdToken_);
    launchdToken_ = 0;
    ::close(fd);
    launchdPid_ = 0;
    dirty_ = true;
  });
}

// Gives null when the device is off, refuses, or leaves no readable PNG; redraw() then shows the
// off picture. The device writes the file and this process reads it back, each time under the same
// name.
Surface DeviceWindow::picture() {
  if (!booted_) return nullptr;
  fs::path file = snapshotFolder_ / "screen.png";
  auto reply = ask({"snapshot", file.string(), "--scale", std::to_string(scale_)});
  if (!reply || !reply->ok) return nullptr;
  Surface surface(cairo_image_surface_create_from_png(file.c_str()));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return surface;
}

// The text is Pango markup, so callers must escape what is not meant as tags. Position, width and
// size are in surface pixels, already multiplied by the scale, and (x, y) is the top left corner
// of the text.
void writeText(cairo_t* cr, const std::string& markup, double x, double y, double width,
               int points) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Nimbus Sans");
  // An absolute size is in pixels, so the desktop's font resolution does not change it. Pango
  // counts in units of 1/PANGO_SCALE.
  pango_font_description_set_absolute_size(font, points * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  pango_layout_set_markup(layout, markup.c_str(), -1);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(font);
  g_object_unref(layout);
}

// Margins grow with the scale: at scale 2 and 640 pixels of width, the text starts at 40 and wraps
// at 560 pixels.
Surface DeviceWindow::offPicture(int width, int height) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_t* cr = cairo_create(surface.get());
  cairo_set_source_rgb(cr, 0.08, 0.08, 0.09);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
  writeText(cr, "<b>The device is off</b>\n\n<small>kgsim boot turns it on</small>", 20 * scale_,
            height / 2.0 - 30 * scale_, width - 40 * scale_, 16 * scale_);
  cairo_destroy(cr);
  return surface;
}

// Darkens and writes on the fetched picture itself, so hiding the help again takes a new picture.
void DeviceWindow::drawHelp(cairo_surface_t* surface) {
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
  cairo_paint(cr);
  std::string text = "<b>Keys</b>\n";
  for (const auto& key : windowKeys()) {
    // The table holds string views, so the length is passed along. The escaped copies belong to
    // the caller and are freed once they are in the text.
    gchar* keys = g_markup_escape_text(key.keys.data(), static_cast<gssize>(key.keys.size()));
    gchar* action = g_markup_escape_text(key.action.data(), static_cast<gssize>(key.action.size()));
    text += std::string("\n<b>") + keys + "</b>\n    " + action;
    g_free(keys);
    g_free(action);
  }
  cairo_set_source_rgb(cr, 1, 1, 1);
  writeText(cr, text, 12 * scale_, 12 * scale_,
            cairo_image_surface_get_width(surface) - 24 * scale_, 11 * scale_);
  cairo_destroy(cr);
}

void DeviceWindow::present(cairo_surface_t* surface) {
  // Cairo must finish pending drawing before its pixels are read directly.
  cairo_surface_flush(surface);
  int width = cairo_image_surface_get_width(surface);
  int height = cairo_image_surface_get_height(surface);
  // A turned device gives a picture with its sides swapped, say 480 by 320 after 320 by 480. The
  // texture is then made anew and the window follows its size.
  if (!texture_ || width != textureWidth_ || height != textureHeight_) {
    if (texture_) SDL_DestroyTexture(texture_);
    // Cairo's ARGB32 is SDL's ARGB8888 on this byte order.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    textureWidth_ = width;
    textureHeight_ = height;
    SDL_SetWindowSize(window_, width, height);
  }
  // The stride goes along because cairo's rows may be longer than their pixels.
  SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(surface),
                    cairo_image_surface_get_stride(surface));
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void DeviceWindow::redraw() {
  // Cleared before the state and picture are fetched, so that a change reported after this point
  // asks for another redraw instead of being lost.
  dirty_ = false;
  readState();
  Surface surface = picture();
  if (!surface) {
    auto profile = kg::device::currentProfile();
    // Orientations 3 and 4 lie on their side: a profile of 320 by 480 gives an off picture of 480
    // by 320, times the scale.
    bool landscape = orientation_ == 3 || orientation_ == 4;
    double w = landscape ? profile.screenHeight : profile.screenWidth;
    double h = landscape ? profile.screenWidth : profile.screenHeight;
    surface = offPicture(static_cast<int>(w * scale_), static_cast<int>(h * scale_));
  }
  if (help_) drawHelp(surface.get());
  present(surface.get());
  // Told once, after the first picture has been presented.
  if (!shown_) {
    shown_ = true;
    std::cout << "The window shows the device at " << context_.root.string() << " ("
              << (booted_ ? "booted" : "off") << "); F1 lists its keys" << std::endl;
  }
}

// A press in the edge strip sends nothing to the device, so a pull at Notification Center does not
// also touch what lies there. With a height of 480 points the strips are y below 20 while it is
// closed and y above 460 while it is open.
void DeviceWindow::press(double x, double y) {
  pressX_ = x;
  pressY_ = y;
  double height = textureHeight_ / static_cast<double>(scale_);
  if (!centerOpen_ && y < kEdge) {
    gesture_ = Gesture::OpenCenter;
  } else if (centerOpen_ && y > height - kEdge) {
    gesture_ = Gesture::CloseCenter;
  } else {
    gesture_ = Gesture::Touch;
    act({"touch", "began", number(x), number(y)});
  }
}

void DeviceWindow::move(double x, double y) {
  if (gesture_ == Gesture::Touch) act({"touch", "moved", number(x), number(y)});
}

// The gesture is reset first, so later moves send nothing. A press at y 5 opens Notification
// Center when released at 45 or lower down; released at 44 it does nothing, and no touch is sent
// in its place.
void DeviceWindow::release(double x, double y) {
  Gesture gesture = std::exchange(gesture_, Gesture::None);
  if (gesture == Gesture::Touch) {
    act({"touch", "ended", number(x), number(y)});
  } else if (gesture == Gesture::OpenCenter && y - pressY_ >= kEdgeTravel) {
    act({"nc", "open"});
  } else if (gesture == Gesture::CloseCenter && pressY_ - y >= kEdgeTravel) {
    act({"nc", "close"});
  }
}

// Left turns the device counter-clockwise: portrait, landscape with the
// home button on the right (3), upside down, landscape with it on the left.
void DeviceWindow::rotate(int step) {
  constexpr int kTurn[] = {1, 3, 2, 4};
  int at = 0;
  for (int i = 0; i < 4; ++i) {
    if (kTurn[i] == orientation_) at = i;
  }
  // Adding 4 keeps the index from going negative: from portrait (index 0) a step of -1 gives 3,
  // orientation 4, and a step of 1 from there gives 0, portrait again.
  act({"rotate", std::to_string(kTurn[(at + step + 4) % 4])});
}

void DeviceWindow::saveScreenshot() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char name[64];
  std::strftime(name, sizeof name, "kgsim-%Y%m%d-%H%M%S.png", &tm);
  // The device gets a full path, so the file lands in this program's current folder.
  auto file = fs::absolute(name).string();
  auto reply = booted_ ? ask({"snapshot", file, "--scale", std::to_string(scale_)}) : std::nullopt;
  if (reply && reply->ok) {
    std::cout << "Saved " << file << std::endl;
  } else {
    std::cerr << "kgsim window: no screenshot: "
              << (reply ? reply->status : std::string("the device is off")) << "\n";
  }
}

void DeviceWindow::key(const SDL_KeyboardEvent& event) {
  SDL_Keycode k = event.keysym.sym;
  if (k == SDLK_F1) {
    help_ = !help_;
    dirty_ = true;
    return;
  }
  // With Ctrl held, no key gets past this switch, so Ctrl+Return or Ctrl+Tab sends nothing.
  if (event.keysym.mod & KMOD_CTRL) {
    switch (k) {
      case SDLK_h:
        return act({"home"});
      case SDLK_LEFT:
        return rotate(1);
      case SDLK_RIGHT:
        return rotate(-1);
      case SDLK_z:
        return act({"shake"});
      case SDLK_l:
        return act({"lock"});
      case SDLK_s:
        return saveScreenshot();
      case SDLK_q:
        quit_ = true;
        return;
      default:
        return;
    }
  }
  // SDL reports these as keys and not as text input, so they need requests of their own.
  if (k == SDLK_RETURN || k == SDLK_KP_ENTER) act({"key", "return"});
  if (k == SDLK_BACKSPACE) act({"key", "backspace"});
  if (k == SDLK_TAB) act({"key", "tab"});
}

void DeviceWindow::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) dirty_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) {
        press(event.button.x / static_cast<double>(scale_),
              event.button.y / static_cast<double>(scale_));
      }
      break;
    case SDL_MOUSEMOTION:
      // Moves between two passes go as one: the last.
      if (event.motion.state & SDL_BUTTON_LMASK) {
        pendingMove_ = {event.motion.x / static_cast<double>(scale_),
                        event.motion.y / static_cast<double>(scale_)};
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        // The last move goes out before the release, so the device sees the whole path in order:
        // began, moved, ended.
        if (pendingMove_) move(pendingMove_->first, pendingMove_->second);
        pendingMove_.reset();
        release(event.button.x / static_cast<double>(scale_),
                event.button.y / static_cast<double>(scale_));
      }
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      double px = x / static_cast<double>(scale_), py = y / static_cast<double>(scale_);
      // The wheel becomes a finger drag from the pointer: one step up at y 100 drags to y 120,
      // pulling the content down. The sideways sign is turned, so a step to the right drags left.
      double dx = -event.wheel.x * kWheelPoints, dy = event.wheel.y * kWheelPoints;
      act({"drag", number(px), number(py), number(px + dx), number(py + dy)});
      break;
    }
    case SDL_TEXTINPUT:
      if (!(SDL_GetModState() & KMOD_CTRL)) act({"type", event.text.text});
      break;
    case SDL_KEYDOWN:
      key(event.key);
      break;
    default:
      break;
  }
}

void DeviceWindow::run() {
  using Clock = std::chrono::steady_clock;
  // An hour back, so that the first picture need not wait for a frame to pass.
  auto lastDraw = Clock::now() - std::chrono::hours(1);
  auto& loop = NSRunLoop::mainRunLoop();
  while (!quit_) {
    // At 60 frames a second the wait is 17 milliseconds, rounded up so that it never becomes a
    // wait of 0.
    SDL_Event event;
    // The wait also bounds how long a notification waits for the loop below.
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(frameSeconds_ * 1000)))) {
      handle(event);
      while (!quit_ && SDL_PollEvent(&event)) handle(event);
    }
    if (pendingMove_) {
      move(pendingMove_->first, pendingMove_->second);
      pendingMove_.reset();
    }
    // Handles what is already due and returns at once; the screen notification and the end of
    // launchd both arrive here.
    loop.runUntilDate(kg::now());
    auto now = Clock::now();
    // If the frame's time has not passed, dirty_ stays set and a later pass draws.
    if (dirty_ && now - lastDraw >= std::chrono::duration<double>(frameSeconds_)) {
      lastDraw = now;
      redraw();
    }
  }
}

}  // namespace

int windowCommand(Context& context, const Args& args) {
  int scale = static_cast<int>(args.number("--scale", 1));
  requireMade(context);
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Either variable is enough, and an empty one counts as unset.
  if ((!x || !*x) && (!wayland || !*wayland)) {
    throw Failure("There is no display to open a window on (DISPLAY is not set).");
  }
  DeviceWindow window(context, scale);
  window.open();
  window.run();
  return 0;
}

}  // namespace kgsim
