// A fixed number of threads taking jobs first come first served. The kit's
// calls block (a connect up to 10 s), so a stop cannot always wait for a
// job: a job marks such a call Abandonable, and Stop leaves the threads
// inside one to finish alone. Their state is shared, so they outlive the
// pool safely.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace zalgate {

class WorkerPool {
public:
    // Throws std::system_error when the threads cannot be started.
    explicit WorkerPool(std::size_t threads);
    ~WorkerPool(); // stops
    WorkerPool(const WorkerPool &)            = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    void Post(std::function<void()> job);
    // Drops the jobs not started, waits for the running ones except those
    // inside Abandonable, and returns.
    void Stop();

    // Runs `call` so that Stop need not wait for it. False when the pool was
    // stopped meanwhile: the job then touches nothing of the pool's owner,
    // which may be gone, and returns at once. Outside a worker it just calls.
    static bool Abandonable(const std::function<void()> &call);

private:
    struct State;
    static void Work(std::shared_ptr<State> state, std::size_t index);

    static thread_local State *current_; // the pool of the worker running on this thread
    std::shared_ptr<State> state_;
    std::vector<std::thread> threads_;
};

} // namespace zalgate
