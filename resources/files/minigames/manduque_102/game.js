// Ataque picnic: ants march on the sandwich from every side; tap an ant to flick it away (100 points).
(function () {
  "use strict";
  var d = Minigame.draw;
  function spawn(g) {
    var a = g.random() * Math.PI * 2, far = Math.max(g.w, g.h) * 0.6;
    g.ants.push({ x: g.w / 2 + Math.cos(a) * far, y: g.h / 2 + Math.sin(a) * far, v: g.unit * (8 + g.random() * 8),
                  step: 0 });
  }
  Minigame.run({
    title: { es: "Ataque picnic", pt: "Ataque ao piquenique", en: "Picnic attack" },
    hint: { es: "Saca las hormigas del mantel.", pt: "Tire as formigas da toalha.", en: "Flick the ants away." },
    seconds: 25,
    music: "sounds/music.wav",
    tapSound: "sounds/flick.wav",
    reset: function (g) {
      g.ants = [];
      g.next = 0;
      g.bites = 0;
    },
    update: function (g, dt) {
      g.next -= dt;
      if (g.next <= 0) {
        spawn(g);
        g.next = 0.4 + g.random() * 0.6;
      }
      g.ants.forEach(function (a) {
        var dx = g.w / 2 - a.x, dy = g.h / 2 - a.y, len = Math.sqrt(dx * dx + dy * dy) || 1;
        a.x += dx / len * a.v * dt;
        a.y += dy / len * a.v * dt;
        a.step += dt * 12;
        a.angle = Math.atan2(dy, dx);
        a.near = len < g.unit * 10;
      });
      var before = g.ants.length;
      g.ants = g.ants.filter(function (a) { return !a.near; });
      g.bites += before - g.ants.length;
    },
    tap: function (g, x, y) {
      for (var i = g.ants.length - 1; i >= 0; i--) {
        var a = g.ants[i];
        if (Math.abs(x - a.x) < g.unit * 7 && Math.abs(y - a.y) < g.unit * 7) {
          g.ants.splice(i, 1);
          g.score += 100;
          return true;
        }
      }
      return false;
    },
    draw: function (g, ctx) {
      ctx.fillStyle = "#8fd14f";
      ctx.fillRect(0, 0, g.w, g.h);
      var cw = g.unit * 70, ch = g.unit * 50, cx = (g.w - cw) / 2, cy = (g.h - ch) / 2, n = 6;
      for (var i = 0; i < n; i++) {
        for (var j = 0; j < n; j++) {
          ctx.fillStyle = (i + j) % 2 ? "#ffffff" : "#e8463c";
          ctx.fillRect(cx + i * cw / n, cy + j * ch / n, cw / n + 1, ch / n + 1);
        }
      }
      ctx.strokeStyle = d.outline;
      ctx.lineWidth = g.unit * 0.8;
      ctx.strokeRect(cx, cy, cw, ch);
      d.roundRect(ctx, g.w / 2 - g.unit * 9, g.h / 2 - g.unit * 3, g.unit * 18, g.unit * 7, g.unit * 2, "#b5733a",
                  g.unit * 0.6);
      d.roundRect(ctx, g.w / 2 - g.unit * 9, g.h / 2 - g.unit * 5, g.unit * 18, g.unit * 3, g.unit, "#7cc443",
                  g.unit * 0.5);
      g.ants.forEach(function (a) {
        ctx.save();
        ctx.translate(a.x, a.y);
        ctx.rotate(a.angle || 0);
        ctx.strokeStyle = d.outline;
        ctx.lineWidth = g.unit * 0.5;
        for (var k = -1; k <= 1; k++) {
          var wig = Math.sin(a.step + k) * g.unit;
          ctx.beginPath();
          ctx.moveTo(k * g.unit * 1.5, 0);
          ctx.lineTo(k * g.unit * 1.5 + wig, g.unit * 3);
          ctx.moveTo(k * g.unit * 1.5, 0);
          ctx.lineTo(k * g.unit * 1.5 - wig, -g.unit * 3);
          ctx.stroke();
        }
        d.circle(ctx, -g.unit * 2.5, 0, g.unit * 1.8, "#4a2a12", 0);
        d.circle(ctx, 0, 0, g.unit * 1.3, "#4a2a12", 0);
        d.circle(ctx, g.unit * 2.2, 0, g.unit * 1.5, "#6b4527", 0);
        ctx.restore();
      });
    }
  });
})();
