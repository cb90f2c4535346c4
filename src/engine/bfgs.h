#pragma once
// (owned by the minimiser work; replaced)
