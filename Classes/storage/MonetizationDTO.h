#pragma once

// A user's balance on the service.
struct MonetizationDTO {
    double coins = 0.0;
    double gems = 0.0;
};
