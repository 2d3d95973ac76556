/*
 * Runs posted jobs on a fixed set of threads that share one State through a shared_ptr, so the
 * state outlives the pool object. Post queues a job under the mutex and wakes one worker. Each
 * worker waits for a job or for stop, and runs each job with the lock released. Stop waits only
 * until every thread still running is inside Abandonable. It then joins the threads that have
 * exited and detaches the rest. Abandonable finds its pool through the thread_local current_ and
 * tells the job whether the pool stopped during the call.
 */
#include "worker_pool.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace zalgate {

// Every field is guarded by mutex and shared by the pool and every worker, including workers that
// Stop detached.
struct WorkerPool::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> jobs;
    bool stop = false;
    std::vector<bool> exited;    // per thread
    std::size_t running     = 0; // threads not exited
    std::size_t abandonable = 0; // of those, inside Abandonable
};

// Set by Work on each worker thread; on any other thread it stays null, and Abandonable then just
// runs the call.
thread_local WorkerPool::State *WorkerPool::current_ = nullptr;

WorkerPool::WorkerPool(std::size_t threads) : state_(std::make_shared<State>()) {
    state_->exited.assign(threads, false);
    try {
        for (std::size_t i = 0; i < threads; ++i) {
            {
                std::lock_guard lock(state_->mutex);
                // The thread is counted before it exists, so its decrement in Work always follows
                // this increment.
                ++state_->running;
            }
            try {
                threads_.emplace_back(&WorkerPool::Work, state_, i);
            } catch (...) {
                // The thread never started, so it is uncounted here; otherwise Stop would wait for
                // it forever.
                std::lock_guard lock(state_->mutex);
                --state_->running;
                state_->exited[i] = true;
                throw;
            }
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the threads already started
        // are stopped here.
        Stop();
        throw;
    }
}

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::Post(std::function<void()> job) {
    {
        std::lock_guard lock(state_->mutex);
        // Jobs posted after Stop are dropped without notice.
        if (state_->stop) return;
        state_->jobs.push_back(std::move(job));
    }
    state_->changed.notify_one();
}

void WorkerPool::Stop() {
    std::unique_lock lock(state_->mutex);
    state_->stop = true;
    state_->jobs.clear();
    state_->changed.notify_all();
    // For example, with 4 threads of which 1 is inside Abandonable, the 3 idle ones exit, running
    // falls from 4 to 1 and equals abandonable, and the wait ends.
    state_->changed.wait(lock, [&] { return state_->running == state_->abandonable; });
    for (std::size_t i = 0; i < threads_.size(); ++i) {
        if (!threads_[i].joinable()) continue;
        if (state_->exited[i]) {
            // The lock is released across the join so that workers finishing an Abandonable call
            // can take it meanwhile.
            lock.unlock();
            threads_[i].join();
            lock.lock();
        } else {
            threads_[i].detach(); // inside an abandonable call; it exits when that returns
        }
    }
}

bool WorkerPool::Abandonable(const std::function<void()> &call) {
    State *state = current_;
    if (state == nullptr) {
        call();
        return true;
    }
    {
        std::lock_guard lock(state->mutex);
        // Counting this thread as abandonable may satisfy a waiting Stop's predicate, hence the
        // notify.
        ++state->abandonable;
    }
    state->changed.notify_all(); // a Stop waiting need not wait for this one
    call();
    std::lock_guard lock(state->mutex);
    --state->abandonable;
    // Read under the lock, so it is false only when Stop ran before this point.
    return !state->stop;
}

// The shared_ptr is held by value, so the state lives as long as this thread, even a detached one.
void WorkerPool::Work(std::shared_ptr<State> state, std::size_t index) {
    current_ = state.get();
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->changed.wait(lock, [&] { return state->stop || !state->jobs.empty(); });
        if (state->stop) break;
        std::function<void()> job = std::move(state->jobs.front());
        state->jobs.pop_front();
        // The job runs unlocked, so Post, Stop and the other workers are not blocked by it.
        lock.unlock();
        job();
        job = nullptr; // its captures go before the owner may
        lock.lock();
    }
    state->exited[index] = true;
    // Marked and counted under the lock, then Stop is woken to recheck its predicate.
    --state->running;
    state->changed.notify_all();
}

} // namespace zalgate
