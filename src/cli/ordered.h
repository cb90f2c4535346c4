// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work items produced on every core and consumed in input order, as soon as each is ready.
// Workers keep going while the consumer prints, and run at most `window` items ahead of it, so
// memory stays flat however many items there are.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kv::cli {

// produce(i) → T runs on the workers; consume(T&&) → bool runs on the calling thread in the
// order i = 0, 1, …, n − 1, and returning false stops the work (items not yet consumed are
// dropped). Returns false if consume stopped it. An exception from produce or consume stops the
// work and is rethrown once every worker has been joined; when no thread can be created (a
// memory limit), the items are produced on the calling thread instead.
template <class T, class Produce, class Consume>
bool forEachInOrder(std::size_t n, Produce produce, Consume consume) {
    if (n == 0) return true;
    const std::size_t workers = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), n);
    const std::size_t window = 8 * workers;
    std::vector<std::optional<T>> slots(window);
    std::mutex m;
    std::condition_variable ready, room;
    std::size_t consumed = 0;
    bool stop = false;
    std::exception_ptr failure;  // the first exception of a worker
    std::atomic<std::size_t> next{0};

    auto halt = [&] {
        {
            std::lock_guard<std::mutex> lock(m);
            stop = true;
        }
        room.notify_all();
    };
    auto work = [&] {
        for (;;) {
            const std::size_t i = next++;
            if (i >= n) return;
            {
                std::unique_lock<std::mutex> lock(m);
                room.wait(lock, [&] { return stop || i < consumed + window; });
                if (stop) return;
            }
            try {
                T item = produce(i);
                std::lock_guard<std::mutex> lock(m);
                slots[i % window] = std::move(item);
            } catch (...) {
                std::lock_guard<std::mutex> lock(m);
                if (!failure) failure = std::current_exception();
                stop = true;
            }
            ready.notify_all();
            room.notify_all();
        }
    };

    // Every started worker is joined on every way out of this function.
    struct Pool {
        std::vector<std::thread> threads;
        std::function<void()> halt;
        ~Pool() {
            if (threads.empty()) return;
            halt();
            for (auto& t : threads) t.join();
        }
    } pool{{}, halt};
    try {
        pool.threads.reserve(workers);
        for (std::size_t w = 0; w < workers; ++w) pool.threads.emplace_back(work);
    } catch (const std::exception&) {  // std::system_error or std::bad_alloc: go on with those started
    }
    if (pool.threads.empty()) {
        for (std::size_t i = 0; i < n; ++i)
            if (!consume(produce(i))) return false;
        return true;
    }

    for (; consumed < n;) {
        std::optional<T> item;
        {
            std::unique_lock<std::mutex> lock(m);
            ready.wait(lock, [&] { return failure || slots[consumed % window].has_value(); });
            if (failure) break;
            item.swap(slots[consumed % window]);
        }
        const bool goOn = consume(std::move(*item));
        {
            std::lock_guard<std::mutex> lock(m);
            ++consumed;
            if (!goOn) stop = true;
        }
        room.notify_all();
        if (!goOn) return false;
    }
    if (failure) {
        halt();
        for (auto& t : pool.threads) t.join();
        pool.threads.clear();
        std::rethrow_exception(failure);
    }
    return true;
}

}  // namespace kv::cli
