// The CLIPBOARD selection: text as UTF8_STRING (and the older text targets), binary data under a
// target named after its format ("DicewalkPreset"). What we copy stays ours and is served from the
// pump until another program takes the clipboard; when our last window closes, a clipboard
// manager, if the desktop runs one, is asked to keep it.

#include <poll.h>

#include <chrono>
#include <climits>
#include <stdexcept>

#include "platform/ui/x11/X11Internal.h"
#include "platform/ui/x11/X11Keys.h"

namespace {
constexpr int kAnswerTimeoutMs = 1000;
constexpr size_t kMaxReadBytes = size_t(64) << 20;

uint64_t Ms() {
  return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

std::string Latin1FromUtf8(const std::vector<uint8_t>& U) {
  std::string out;
  for (size_t i = 0; i < U.size();) {
    const uint8_t c = U[i];
    uint32_t cp = c;
    size_t n = 1;
    if (c >= 0xC0 && c < 0xE0 && i + 1 < U.size()) cp = ((c & 0x1Fu) << 6) | (U[i + 1] & 0x3Fu), n = 2;
    else if (c >= 0xE0 && c < 0xF0) cp = 0x100, n = 3;
    else if (c >= 0xF0) cp = 0x100, n = 4;
    out += cp < 0x100 ? char(cp) : '?';
    i += n;
  }
  return out;
}

std::string Utf8FromLatin1(const std::vector<uint8_t>& L) {
  std::string out;
  for (uint8_t c : L) out += Utf8OfCodePoint(c);
  return out;
}
}  // namespace

Window TX11Backend::ClipboardWindow() {
  if (FClipWindow || !FDisplay) return FClipWindow;
  FClipWindow = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(FDisplay, FClipWindow, PropertyChangeMask);
  return FClipWindow;
}

void TX11Backend::Own(std::map<Atom, std::vector<uint8_t>> Data) {
  Display* d = Open();
  if (!d) throw std::runtime_error("There is no display for the clipboard");
  {
    TX11ErrorTrap trap(d);
    const Window w = ClipboardWindow();
    const Atom clipboard = AtomOf("CLIPBOARD");
    std::map<Atom, std::vector<uint8_t>> old = std::move(FClipData);
    FClipData = std::move(Data);
    XSetSelectionOwner(d, clipboard, w, CurrentTime);
    if (!w || XGetSelectionOwner(d, clipboard) != w) {
      FClipData = std::move(old);
      throw std::runtime_error("The clipboard cannot be taken");
    }
  }
}

void TX11Backend::ServeSelectionRequest(const XSelectionRequestEvent& R) {
  Display* d = FDisplay;
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = d;
  reply.requestor = R.requestor;
  reply.selection = R.selection;
  reply.target = R.target;
  reply.time = R.time;
  reply.property = 0;
  // Clients of old conventions name no property: the target is the property then.
  const Atom property = R.property ? R.property : R.target;
  const Atom utf8 = AtomOf("UTF8_STRING");
  const Atom textTargets[] = {AtomOf("TEXT"), AtomOf("text/plain;charset=utf-8"), XA_STRING};
  const long maxBytes = (XExtendedMaxRequestSize(d) ? XExtendedMaxRequestSize(d) : XMaxRequestSize(d)) * 4 - 256;
  if (R.selection == AtomOf("CLIPBOARD") && R.owner == FClipWindow && OwnsClipboard()) {
    const bool hasText = FClipData.count(utf8) > 0;
    if (R.target == AtomOf("TARGETS")) {
      std::vector<Atom> targets{AtomOf("TARGETS")};
      for (const auto& item : FClipData) targets.push_back(item.first);
      if (hasText) targets.insert(targets.end(), std::begin(textTargets), std::end(textTargets));
      XChangeProperty(d, R.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(targets.data()), int(targets.size()));
      reply.property = property;
    } else {
      Atom source = R.target;
      for (Atom t : textTargets)
        if (R.target == t && hasText) source = utf8;
      const auto it = FClipData.find(source);
      if (it != FClipData.end()) {
        std::string latin1;
        const unsigned char* bytes = it->second.data();
        size_t size = it->second.size();
        Atom type = R.target == AtomOf("TEXT") ? utf8 : R.target;
        if (R.target == XA_STRING) {
          latin1 = Latin1FromUtf8(it->second);
          bytes = reinterpret_cast<const unsigned char*>(latin1.data());
          size = latin1.size();
        }
        // Larger answers would need the incremental transfer, which nothing we copy comes near.
        if (long(size) <= maxBytes) {
          XChangeProperty(d, R.requestor, property, type, 8, PropModeReplace, bytes, int(size));
          reply.property = property;
        }
      }
    }
  }
  XSendEvent(d, R.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
}

bool TX11Backend::WaitForEvent(Window W, int Type, XEvent& E, int TimeoutMs) {
  const uint64_t deadline = Ms() + uint64_t(TimeoutMs);
  XFlush(FDisplay);
  for (;;) {
    if (XCheckTypedWindowEvent(FDisplay, W, Type, &E)) return true;
    // Requests for what we own must not wait for us while we wait for someone else.
    XEvent request;
    while (XCheckTypedEvent(FDisplay, SelectionRequest, &request)) ServeSelectionRequest(request.xselectionrequest);
    const uint64_t now = Ms();
    if (now >= deadline) return false;
    pollfd p{ConnectionNumber(FDisplay), POLLIN, 0};
    poll(&p, 1, int(std::min<uint64_t>(deadline - now, 50)));
  }
}

bool TX11Backend::ReadSelection(Atom Target, std::vector<uint8_t>& Data, Atom& Type) {
  Display* d = Open();
  if (!d || !Target) return false;
  TX11ErrorTrap trap(d);
  const Window w = ClipboardWindow();
  const Atom property = AtomOf("BRISKLOW_SELECTION");
  XDeleteProperty(d, w, property);
  XConvertSelection(d, AtomOf("CLIPBOARD"), Target, property, w, CurrentTime);
  XEvent e;
  // A late answer to an earlier request that timed out is not this one's.
  const uint64_t deadline = Ms() + kAnswerTimeoutMs;
  do {
    const uint64_t now = Ms();
    if (now >= deadline || !WaitForEvent(w, SelectionNotify, e, int(deadline - now))) return false;
  } while (e.xselection.target != Target);
  if (e.xselection.property == 0) return false;
  auto take = [&](Atom& type, std::vector<uint8_t>& into) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, long(kMaxReadBytes / 4), True, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success)
      return long(-1);
    const size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
    const size_t bytes = size_t(count) * unit;
    if (data && into.size() + bytes <= kMaxReadBytes) into.insert(into.end(), data, data + bytes);
    if (data) XFree(data);
    return after > 0 ? long(-1) : long(bytes);
  };
  Data.clear();
  if (take(Type, Data) < 0) return false;
  if (Type != AtomOf("INCR")) return true;
  // Incremental transfer: the owner writes the data piece by piece, each after we delete the last;
  // an empty piece ends it.
  Data.clear();
  for (;;) {
    const uint64_t deadline = Ms() + kAnswerTimeoutMs;
    bool arrived = false;
    while (!arrived && Ms() < deadline) {
      if (!WaitForEvent(w, PropertyNotify, e, int(deadline - Ms()))) break;
      arrived = e.xproperty.atom == property && e.xproperty.state == PropertyNewValue;
    }
    if (!arrived) return false;
    const long n = take(Type, Data);
    if (n < 0 || Data.size() >= kMaxReadBytes) return false;
    if (n == 0) return true;
  }
}

void TX11Backend::HandOverClipboard() {
  Display* d = FDisplay;
  if (!d) return;
  TX11ErrorTrap trap(d);
  const Atom manager = AtomOf("CLIPBOARD_MANAGER");
  if (!XGetSelectionOwner(d, manager)) return;
  const Window w = ClipboardWindow();
  XConvertSelection(d, manager, AtomOf("SAVE_TARGETS"), 0, w, CurrentTime);
  XFlush(d);
  // The manager asks for our targets and their data, then answers.
  const uint64_t deadline = Ms() + kAnswerTimeoutMs;
  XEvent e;
  while (Ms() < deadline && OwnsClipboard()) {
    if (XCheckTypedWindowEvent(d, w, SelectionNotify, &e)) break;
    if (XCheckTypedEvent(d, SelectionRequest, &e)) {
      ServeSelectionRequest(e.xselectionrequest);
      continue;
    }
    if (XCheckTypedWindowEvent(d, w, SelectionClear, &e)) {
      FClipData.clear();
      break;
    }
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, 20);
  }
}

// Serves what others asked of our clipboard meanwhile (when no editor pumps, the next clipboard
// call does).
void TX11Backend::ServePendingRequests() {
  XEvent e;
  while (FDisplay && XCheckTypedEvent(FDisplay, SelectionRequest, &e)) ServeSelectionRequest(e.xselectionrequest);
}

std::string TX11Backend::ClipboardText() {
  std::string text;
  const Atom utf8 = Open() ? AtomOf("UTF8_STRING") : 0;
  if (!utf8) return text;
  {
    TX11ErrorTrap trap(FDisplay);
    ServePendingRequests();
    if (OwnsClipboard()) {
      const auto it = FClipData.find(utf8);
      if (it != FClipData.end()) text.assign(it->second.begin(), it->second.end());
    } else {
      std::vector<uint8_t> data;
      Atom type = 0;
      if (ReadSelection(utf8, data, type) && type == utf8) text.assign(data.begin(), data.end());
      else if (ReadSelection(XA_STRING, data, type) && type == XA_STRING) text = Utf8FromLatin1(data);
    }
  }
  return text;
}

void TX11Backend::SetClipboardText(const std::string& Text) {
  if (!Open()) throw std::runtime_error("There is no display for the clipboard");
  Own({{AtomOf("UTF8_STRING"), std::vector<uint8_t>(Text.begin(), Text.end())}});
}

bool TX11Backend::ClipboardHasFormat(const std::string& Format) {
  if (Format.empty() || !Open()) return false;
  bool has = false;
  {
    TX11ErrorTrap trap(FDisplay);
    ServePendingRequests();
    const Atom target = AtomOf(Format.c_str());
    if (OwnsClipboard()) {
      has = FClipData.count(target) > 0;
    } else {
      std::vector<uint8_t> data;
      Atom type = 0;
      // Owners answer with the type ATOM, some with TARGETS.
      if (ReadSelection(AtomOf("TARGETS"), data, type) && (type == XA_ATOM || type == AtomOf("TARGETS"))) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data.data());
        for (size_t i = 0; i < data.size() / sizeof(Atom) && !has; ++i) has = atoms[i] == target;
      }
    }
  }
  return has;
}

std::vector<uint8_t> TX11Backend::ClipboardData(const std::string& Format) {
  std::vector<uint8_t> data;
  if (Format.empty() || !Open()) return data;
  {
    TX11ErrorTrap trap(FDisplay);
    ServePendingRequests();
    const Atom target = AtomOf(Format.c_str());
    if (OwnsClipboard()) {
      const auto it = FClipData.find(target);
      if (it != FClipData.end()) data = it->second;
    } else {
      Atom type = 0;
      if (!ReadSelection(target, data, type) || type != target) data.clear();
    }
  }
  return data;
}

void TX11Backend::SetClipboardData(const std::string& Format, const std::vector<uint8_t>& Data) {
  if (Format.empty()) throw std::runtime_error("A clipboard format needs a name");
  if (!Open()) throw std::runtime_error("There is no display for the clipboard");
  Own({{AtomOf(Format.c_str()), Data}});
}
