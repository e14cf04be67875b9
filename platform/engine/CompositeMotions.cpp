/*
 * Builds motions out of other motions: in sequence, in parallel, repeated, at another speed or
 * along a curve. init() retains the inner motions and the destructor releases them. begin() hands
 * the target down and step() hands down time; when an inner motion finishes, its leftover() is
 * carried into the next one or passed to finish(), so nested motions lose no time at the joins.
 * end() halts inner motions that are still running.
 */
#include "engine/CompositeMotions.h"

#include "engine/Log.h"
#include "engine/MotionProgram.h"

#include <algorithm>

namespace eng {

namespace {

// All parts are checked before any is retained, so a refusal leaves `into` unchanged and no
// reference behind.
bool retainAll(const std::vector<Motion*>& parts, std::vector<Motion*>& into, const char* who) {
    for (Motion* m : parts) {
        if (!m) {
            logf("%s: a part is missing", who);
            return false;
        }
    }
    for (Motion* m : parts) {
        m->retain();
        into.push_back(m);
    }
    return true;
}

void releaseAll(std::vector<Motion*>& parts) {
    for (Motion* m : parts) {
        m->release();
    }
    parts.clear();
}

// The clones are only collected here; the init() of the new composite retains them, and a null
// among them is turned down by retainAll().
std::vector<Motion*> clones(const std::vector<Motion*>& parts) {
    std::vector<Motion*> out;
    for (Motion* m : parts) {
        out.push_back(m->clone());
    }
    return out;
}

}  // namespace

// --- Chain ---

Chain::~Chain() {
    releaseAll(parts_);
}

bool Chain::init(const std::vector<Motion*>& parts) {
    return retainAll(parts, parts_, "chain");
}

void Chain::begin(GraphNode* target) {
    Motion::begin(target);
    index_ = 0;
    if (!parts_.empty()) {
        // Only the first part begins now. Each later one begins when the part before it is done,
        // and so reads the node as that part left it.
        parts_[0]->begin(target);
    }
}

// Spends dt across as many parts as it covers. With parts of 0.3 s and 0.5 s, a step of 0.4 s
// finishes the first and gives the remaining 0.1 s to the second in the same call. An empty chain
// finishes at once with all of dt left.
void Chain::step(float dt) {
    if (done() || halted()) {
        return;
    }
    while (index_ < parts_.size()) {
        Motion* m = parts_[index_];
        m->step(dt);
        // Stepping a part may have halted this chain, so that is asked again before the next part
        // can begin.
        if (halted() || !m->done()) {
            return;
        }
        dt = m->leftover();
        ++index_;
        if (index_ < parts_.size()) {
            parts_[index_]->begin(target());
        }
    }
    finish(dt);
}

// Parts before index_ are done and those after it have not begun, so only the current one needs
// halting. After a full run index_ is past the end and nothing happens.
void Chain::end() {
    if (index_ < parts_.size()) {
        parts_[index_]->halt();
    }
}

Motion* Chain::clone() const {
    return make<Chain>(clones(parts_));
}

bool Chain::compile(MotionProgram& program) const {
    if (!MotionProgram::exactly(this)) {
        return false;
    }
    program.markChain();
    for (Motion* m : parts_) {
        // Nothing after a part that never ends runs.
        if (program.sealed()) {
            break;
        }
        // One part that cannot compile fails the whole chain. Steps added before it are not taken
        // out again, so the program is not usable after a false.
        if (!m->compile(program)) {
            return false;
        }
    }
    return true;
}

// Reverses the order as well as each part; a single part without a reverse leaves the chain
// without one.
Motion* Chain::reversed() const {
    std::vector<Motion*> rev;
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        Motion* r = (*it)->reversed();
        if (!r) {
            return nullptr;
        }
        rev.push_back(r);
    }
    return make<Chain>(rev);
}

float Chain::duration() const {
    float total = 0.f;
    for (Motion* m : parts_) {
        float d = m->duration();
        // A negative duration stands for a motion without an end, and it makes the total -1 too.
        if (d < 0.f) {
            return -1.f;
        }
        total += d;
    }
    return total;
}

// --- Together ---

Together::~Together() {
    releaseAll(parts_);
}

bool Together::init(const std::vector<Motion*>& parts) {
    return retainAll(parts, parts_, "together");
}

void Together::begin(GraphNode* target) {
    Motion::begin(target);
    for (Motion* m : parts_) {
        m->begin(target);
    }
}

void Together::step(float dt) {
    if (done() || halted()) {
        return;
    }
    bool all = true;
    // The time left over is that of the part that ends last. Parts of 0.2 s and 0.5 s in a step of
    // 0.6 s leave 0.4 s and 0.1 s, so 0.1 s is passed on. With no parts, `all` stays true and the
    // whole dt is left.
    float left = dt;
    for (Motion* m : parts_) {
        // A part that ended in an earlier step must not count here: its old leftover has nothing
        // to do with this dt.
        if (m->done()) {
            continue;
        }
        m->step(dt);
        if (halted()) {
            return;
        }
        if (m->done()) {
            left = std::min(left, m->leftover());
        } else {
            all = false;
        }
    }
    if (all) {
        finish(left);
    }
}

void Together::end() {
    for (Motion* m : parts_) {
        if (!m->done()) {
            m->halt();
        }
    }
}

Motion* Together::clone() const {
    return make<Together>(clones(parts_));
}

Motion* Together::reversed() const {
    std::vector<Motion*> rev;
    for (Motion* m : parts_) {
        Motion* r = m->reversed();
        if (!r) {
            return nullptr;
        }
        rev.push_back(r);
    }
    return make<Together>(rev);
}

// The longest part sets the duration; one endless part makes it -1, and no parts give 0.
float Together::duration() const {
    float longest = 0.f;
    for (Motion* m : parts_) {
        float d = m->duration();
        if (d < 0.f) {
            return -1.f;
        }
        longest = std::max(longest, d);
    }
    return longest;
}

// --- Loop ---

Loop::~Loop() {
    // init() may have refused the motion, so there may be nothing to release.
    if (inner_) {
        inner_->release();
    }
}

bool Loop::init(Motion* inner, unsigned times) {
    if (!inner) {
        logf("loop: no motion to repeat");
        return false;
    }
    inner_ = inner;
    inner_->retain();
    times_ = times;
    return true;
}

void Loop::begin(GraphNode* target) {
    Motion::begin(target);
    count_ = 0;
    inner_->begin(target);
}

void Loop::step(float dt) {
    if (done() || halted()) {
        return;
    }
    // Zero rounds are allowed and finish on the first step without stepping the inner motion.
    if (times_ == 0) {
        finish(dt);
        return;
    }
    // One step can cover several rounds. With an inner motion of 0.2 s and three rounds, a step of
    // 0.5 s completes two and puts 0.1 s into the third.
    while (true) {
        inner_->step(dt);
        if (halted() || !inner_->done()) {
            break;
        }
        dt = inner_->leftover();
        // Checked before the restart, so the inner motion does not begin again after its last
        // round.
        if (++count_ >= times_) {
            finish(dt);
            break;
        }
        inner_->begin(target());
    }
}

void Loop::end() {
    if (!inner_->done()) {
        inner_->halt();
    }
}

Motion* Loop::clone() const {
    return make<Loop>(inner_->clone(), times_);
}

Motion* Loop::reversed() const {
    Motion* r = inner_->reversed();
    return r ? make<Loop>(r, times_) : nullptr;
}

float Loop::duration() const {
    float d = inner_->duration();
    return d < 0.f ? -1.f : d * static_cast<float>(times_);
}

// --- Forever ---

Forever::~Forever() {
    if (inner_) {
        inner_->release();
    }
}

bool Forever::init(Motion* inner) {
    if (!inner) {
        logf("forever: no motion to repeat");
        return false;
    }
    inner_ = inner;
    inner_->retain();
    return true;
}

void Forever::begin(GraphNode* target) {
    Motion::begin(target);
    inner_->begin(target);
}

// finish() is never called here, so only a halt stops the repetition.
void Forever::step(float dt) {
    if (halted()) {
        return;
    }
    while (true) {
        // Remembers the time this round was offered, to tell whether it used any. A 0.2 s inner
        // motion in a 0.5 s step sees 0.5, 0.3 and 0.1.
        float before = dt;
        inner_->step(dt);
        if (halted() || !inner_->done()) {
            break;
        }
        dt = inner_->leftover();
        inner_->begin(target());
        // A part that takes no time would spin here for ever: restart it once per frame instead.
        if (dt >= before) {
            break;
        }
    }
}

void Forever::end() {
    inner_->halt();
}

Motion* Forever::clone() const {
    return make<Forever>(inner_->clone());
}

bool Forever::compile(MotionProgram& program) const {
    if (!MotionProgram::exactly(this)) {
        return false;
    }
    // The repeat mark must come before the inner steps and the seal after them. The seal makes an
    // enclosing chain stop adding parts and an enclosing easing refuse to compile.
    program.beginRepeat();
    if (!inner_->compile(program)) {
        return false;
    }
    program.seal();
    return true;
}

Motion* Forever::reversed() const {
    Motion* r = inner_->reversed();
    return r ? make<Forever>(r) : nullptr;
}

// --- SpeedMotion ---

SpeedMotion::~SpeedMotion() {
    if (inner_) {
        inner_->release();
    }
}

bool SpeedMotion::init(Motion* inner, float rate) {
    // The rate is a divisor in step() and duration(), so zero and negative values are refused.
    if (!inner || rate <= 0.f) {
        logf("speed: needs a motion and a rate above 0");
        return false;
    }
    inner_ = inner;
    inner_->retain();
    rate_ = rate;
    return true;
}

void SpeedMotion::begin(GraphNode* target) {
    Motion::begin(target);
    inner_->begin(target);
}

void SpeedMotion::step(float dt) {
    if (done() || halted()) {
        return;
    }
    // The inner motion runs in scaled time, and its leftover is scaled back for the outside. At
    // rate 2, a step of 0.1 s feeds it 0.2 s; if 0.05 s of that is unused, 0.025 s is passed on.
    inner_->step(dt * rate_);
    if (!halted() && inner_->done()) {
        finish(inner_->leftover() / rate_);
    }
}

void SpeedMotion::end() {
    if (!inner_->done()) {
        inner_->halt();
    }
}

Motion* SpeedMotion::clone() const {
    return make<SpeedMotion>(inner_->clone(), rate_);
}

Motion* SpeedMotion::reversed() const {
    Motion* r = inner_->reversed();
    return r ? make<SpeedMotion>(r, rate_) : nullptr;
}

float SpeedMotion::duration() const {
    float d = inner_->duration();
    return d < 0.f ? -1.f : d / rate_;
}

// --- EasedMotion ---

EasedMotion::~EasedMotion() {
    if (inner_) {
        inner_->release();
    }
}

// Needs a timed motion because at() drives it by progress. The duration is taken over from it,
// since its own step() is not called here.
bool EasedMotion::init(TimedMotion* inner, Curve curve, float param, bool mirrored) {
    if (!inner) {
        logf("eased: no motion to ease");
        return false;
    }
    inner_ = inner;
    inner_->retain();
    curve_ = curve;
    param_ = param;
    mirrored_ = mirrored;
    return initTimed(inner->duration());
}

void EasedMotion::begin(GraphNode* target) {
    TimedMotion::begin(target);
    inner_->begin(target);
}

void EasedMotion::at(float t) {
    // Mirroring runs the curve backwards from its end. For a curve that squares its input, t =
    // 0.25 gives 0.0625 plain and 1 - 0.5625 = 0.4375 mirrored.
    float e = mirrored_ ? 1.f - ease(curve_, 1.f - t, param_) : ease(curve_, t, param_);
    // The last step passes exactly 1 whatever the curve returns, so the inner motion lands on its
    // target.
    inner_->at(t >= 1.f ? 1.f : e);
}

void EasedMotion::end() {
    // Halted without asking done(), as the inner motion gets its progress through at() and not
    // through its own step().
    inner_->halt();
}

Motion* EasedMotion::clone() const {
    // The cast relies on a timed motion cloning into a timed motion.
    auto* c = static_cast<TimedMotion*>(inner_->clone());
    return make<EasedMotion>(c, curve_, param_, mirrored_);
}

bool EasedMotion::compile(MotionProgram& program) const {
    if (!MotionProgram::exactly(this) || program.sealed()) {
        return false;
    }
    // The curve is attached to a step that already exists, so the inner motion must add exactly
    // one, found at this index.
    const size_t at = program.size();
    if (!inner_->compile(program) || program.size() != at + 1) {
        return false;
    }
    MotionProgram::Step& s = program.at(at);
    // A step holds a single curve, so an easing around an already eased motion cannot be compiled.
    if (!MotionProgram::isTimed(s.kind) || s.eased) {
        return false;
    }
    s.eased = true;
    s.curve = static_cast<uint8_t>(curve_);
    s.param = param_;
    s.mirrored = mirrored_;
    return true;
}

Motion* EasedMotion::reversed() const {
    // The cast also yields null when the reverse is missing or is not a timed motion, which ends
    // in no reverse here.
    auto* r = dynamic_cast<TimedMotion*>(inner_->reversed());
    // The reverse of an eased motion runs the mirrored curve (in <-> out).
    return r ? make<EasedMotion>(r, curve_, param_, !mirrored_) : nullptr;
}

}  // namespace eng
