// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work items produced on every core and consumed in input order, as soon as each is ready.
// Workers keep going while the consumer prints, and run at most `window` items ahead of it, so
// memory stays flat however many items there are.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kv::cli {

// produce(i) → T runs on the workers and must not throw; consume(T&&) → bool runs on the
// calling thread in the order i = 0, 1, …, n − 1, and returning false stops the work (items
// not yet consumed are dropped). Returns false if consume stopped it.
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
    std::atomic<std::size_t> next{0};

    auto work = [&] {
        for (;;) {
            const std::size_t i = next++;
            if (i >= n) return;
            {
                std::unique_lock<std::mutex> lock(m);
                room.wait(lock, [&] { return stop || i < consumed + window; });
                if (stop) return;
            }
            T item = produce(i);
            {
                std::lock_guard<std::mutex> lock(m);
                slots[i % window] = std::move(item);
            }
            ready.notify_one();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(workers);
    for (std::size_t w = 0; w < workers; ++w) pool.emplace_back(work);

    bool finished = true;
    for (; consumed < n;) {
        std::optional<T> item;
        {
            std::unique_lock<std::mutex> lock(m);
            ready.wait(lock, [&] { return slots[consumed % window].has_value(); });
            item.swap(slots[consumed % window]);
        }
        const bool goOn = consume(std::move(*item));
        {
            std::lock_guard<std::mutex> lock(m);
            ++consumed;
            if (!goOn) stop = true;
        }
        room.notify_all();
        if (!goOn) {
            finished = false;
            break;
        }
    }
    for (auto& t : pool) t.join();
    return finished;
}

}  // namespace kv::cli
