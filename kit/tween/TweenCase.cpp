#include "kit/tween/TweenCase.h"

#include <new>

#include "engine/core/Assert.h"
#include "kit/tween/TweenEngine.h"

namespace Vantor {

TweenCasePtr TweenCase::SetEasing(Ease::Type type) {
    HandBack();
    const int index = static_cast<int>(type);
    easeType_ = static_cast<unsigned char>(index >= 0 && index < Ease::TYPE_COUNT ? index : 0);
    easeFunction = Ease::GetFunction(type);
    return Self();
}

TweenCasePtr TweenCase::SetTime(float seconds) {
    HandBack();
    delay = seconds;
    return Self();
}

TweenCasePtr TweenCase::SetUnscaledMode(bool unscaled) {
    HandBack();
    isUnscaled = unscaled;
    return Self();
}

TweenCasePtr TweenCase::SetType(TweenType type) {
    // Moving a listed case would leave its slot behind in the old list.
    if (!UNPARK_ASSERT(activeId < 0 || type == tweenType,
                       "[Tween]: SetType on a running tween; set the type before StartTween")) {
        return Self();
    }
    tweenType = type;
    return Self();
}

TweenCasePtr TweenCase::OnComplete(TweenCallbacks::Callback callback) {
    if (callback) onCompleteCallback.push_back(std::move(callback));
    return Self();
}

TweenCasePtr TweenCase::Pause() {
    HandBack();
    isPaused = true;
    return Self();
}

TweenCasePtr TweenCase::Resume() {
    isPaused = false;
    return Self();
}

TweenCasePtr TweenCase::Complete() {
    HandBack();
    isPaused = false;
    isCompleted = true;
    state = 1;
    return Self();
}

TweenCasePtr TweenCase::Kill() {
    HandBack();
    if (!isKilling) {
        isActive = false;
        if (engine_) engine_->MarkForKilling(this);
        isKilling = true;
    }
    return Self();
}

void TweenCase::HandBack() {
    if (lane_ >= 0 && engine_) engine_->Unlane(this);
}

float TweenCase::Progress() const {
    return lane_ >= 0 && engine_ ? engine_->LaneProgress(this) : state;
}

TweenCasePtr TweenCase::StartTween() {
    if (activeId >= 0 || isKilling) return Self();
    if (!UNPARK_ASSERT(engine_,
                       "[Tween]: StartTween on a case without an engine; create it through Tween, "
                       "TweenManager or TweenEngine::Create")) {
        return Self();
    }
    engine_->AddTween(this, tweenType);
    return Self();
}

// ---- free lists ---------------------------------------------------------------------------
// Cases are small and made and dropped all through play. Blocks come in cache-line multiples,
// cut from aligned slabs; freed blocks wait on a list per size and are handed out again. The
// main thread is the only user. Sanitizer builds use the global heap so that a use of a freed
// case stays visible.
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool USE_FREE_LISTS = false;
#else
constexpr bool USE_FREE_LISTS = true;
#endif

constexpr std::size_t LINE = 64;
constexpr std::size_t CLASSES = 4;  // blocks of 64, 128, 192 and 256 bytes
constexpr std::size_t BLOCKS_PER_SLAB = 32;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* g_free[CLASSES] = {};

std::size_t SizeClass(std::size_t size) {
    return (size + LINE - 1) / LINE - 1;
}

void Refill(std::size_t cls) {
    const std::size_t block = (cls + 1) * LINE;
    auto* slab =
        static_cast<unsigned char*>(::operator new(block* BLOCKS_PER_SLAB, std::align_val_t(LINE)));
    // Threaded back to front, so blocks are handed out in address order.
    for (std::size_t i = BLOCKS_PER_SLAB; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(slab + i * block);
        b->next = g_free[cls];
        g_free[cls] = b;
    }
}

}  // namespace

void* TweenCase::operator new(std::size_t size) {
    const std::size_t cls = SizeClass(size);
    if (!USE_FREE_LISTS || cls >= CLASSES) return ::operator new(size);
    if (!g_free[cls]) Refill(cls);
    FreeBlock* block = g_free[cls];
    g_free[cls] = block->next;
    return block;
}

void TweenCase::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t cls = SizeClass(size);
    if (!USE_FREE_LISTS || cls >= CLASSES) {
        ::operator delete(p, size);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = g_free[cls];
    g_free[cls] = block;
}

}  // namespace Vantor
